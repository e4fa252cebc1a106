// Renders the real views to a PNG: a page of the main window, the tray panel,
// or any QML file of the module. Run under Xvfb with the OpenGL backend to see
// blur and gradients; offscreen draws with the software renderer.
//
// With --scene it plays a scene instead (tests/tools/shots/): a QML file whose
// TestCase drives a page on the test benches' fakes (import Tidewisp.Test)
// and saves its shots into the folder --out-dir names.
#include "AppState.h"
#include "EntranceWatch.h"
#include "Platform/Desktop/EngineEnvironment.h"
#include "QmlTestSetup.h"
#include "ScreenshotOptions.h"
#include "ShotAssignments.h"
#include "Utilities/EngineSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <cstdio>
#include <string>
#include <vector>

#include "TidewispQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(Tidewisp_TestPlugin)

#if defined(__SANITIZE_ADDRESS__)
// What the test benches keep for the life of the process (a scene's shared
// state) is never torn down before exit: a leak report there would fail a
// run whose shots were all taken. ASAN_OPTIONS still overrides this.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
#endif

namespace {

// The tool lies outside the bundle: look resources up in the build's one.
AppEnvironment buildEnvironment()
{
    AppEnvironment environment;
    environment.mainBundlePath = QStringLiteral(TIDEWISP_SCREENSHOT_BUNDLE);
    return environment;
}

// Plays the scene `file` under Qt Quick Test's runner, its shots going to
// `folder` (made when missing). Returns the runner's exit code: 0 when every
// step of the scene held.
int playScene(const char *program, const QString &file, const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 2;
    }
    qputenv("TIDEWISP_SHOTS", QFile::encodeName(QFileInfo(folder).absoluteFilePath()));
    std::string input = QFile::encodeName(file).toStdString();
    std::vector<char *> args{const_cast<char *>(program), const_cast<char *>("-input"), input.data()};
    QmlTestSetup setup(false, buildEnvironment());
    return quick_test_main_with_setup(int(args.size()), args.data(), "shots", nullptr, &setup);
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before any application exists: --help and a wrong name answer
    // without a display, and a scene brings its own (the test runner's).
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ScreenshotOptions options = ScreenshotOptions::parse(arguments);
    // Scenes (the Apps one's bundles with icons) read the fixtures through
    // TestEnvironment, as the tests do under ctest, which sets this.
    if (qEnvironmentVariableIsEmpty("TIDEWISP_FIXTURES"))
        qputenv("TIDEWISP_FIXTURES", QByteArrayLiteral(TIDEWISP_SCREENSHOT_FIXTURES));
    switch (options.outcome) {
    case ScreenshotOptions::Outcome::Help:
        std::fputs(qPrintable(options.message), stdout);
        return 0;
    case ScreenshotOptions::Outcome::Error:
        std::fprintf(stderr, "%s\n", qPrintable(options.message));
        return 2;
    case ScreenshotOptions::Outcome::Scene:
        return playScene(argv[0], options.sceneFile, options.outDir);
    case ScreenshotOptions::Outcome::Shoot:
        break;
    }

    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // A shot never writes the user's own settings or usage file.
    static QTemporaryDir sandbox;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(sandbox.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(sandbox.filePath(QStringLiteral("data"))));

    AppState *state = new AppState(&app);
    state->setCurrentLanguage(options.language);
    state->setSelectedPage(options.page);

    QQmlApplicationEngine engine;
    Tidewisp::prepareEngine(engine);
    EngineEnvironment::install(engine, buildEnvironment());
    AppState::exposeTo(engine, state);
    QUrl url = options.tray ? QUrl(QStringLiteral("qrc:/qt/qml/Tidewisp/Shell/TrayPanel.qml"))
                            : QUrl(QStringLiteral("qrc:/qt/qml/Tidewisp/Shell/MainWindow.qml"));
    if (!options.qmlFile.isEmpty()) {
        const QString &f = options.qmlFile;
        url = f.startsWith(QLatin1String("qrc:")) ? QUrl(f) : QUrl::fromLocalFile(f);
    }

    QQuickWindow *window = nullptr;
    QScopedPointer<QQuickWindow> ownWindow;
    QQmlComponent component(&engine, url);
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        auto *item = qobject_cast<QQuickItem *>(root);
        if (!item) {
            std::fprintf(stderr, "%s is neither a Window nor an Item\n", qPrintable(url.toString()));
            delete root;
            return 1;
        }
        ownWindow.reset(new QQuickWindow);
        ownWindow->setColor(QColor(QStringLiteral("#0E1117")));
        item->setParentItem(ownWindow->contentItem());
        ownWindow->resize(item->width() > 0 ? int(item->width()) : 1000, item->height() > 0 ? int(item->height()) : 650);
        window = ownWindow.data();
    }
    const QString refused = ShotAssignments::apply(root, options.assignments);
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(refused));
        delete root;
        return 2;
    }
    if (options.size)
        window->resize(*options.size);
    window->show();

    int exitCode = 0;
    EntranceWatch *watch = nullptr;
    watch = new EntranceWatch(window, root, options.settleLimitMs, [&](bool settled) {
        if (!settled) {
            std::fprintf(stderr, "the view was still moving after %d ms (%s); shot as it stands\n",
                         options.settleLimitMs, qPrintable(watch->stillMoving()));
        }
        const QImage image = window->grabWindow();
        if (image.isNull() || !image.save(options.out)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(options.out));
            exitCode = 1;
        } else {
            std::printf("%s\n", qPrintable(options.out));
        }
        app.exit(exitCode);
    });
    app.exec();
    delete root;
    return exitCode;
}
