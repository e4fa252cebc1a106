// Renders the real views to a PNG: a page of the main window, the tray panel,
// or any QML file of the module. Run under Xvfb with the OpenGL backend to see
// blur and gradients; offscreen draws with the software renderer.
//
// With --scene it plays a scene instead (tests/tools/shots/): a QML file whose
// TestCase drives a page on the test benches' fakes (import Tidewisp.Test)
// and saves its shots into the folder --out-dir names.
#include "AppState.h"
#include "Platform/Desktop/EngineEnvironment.h"
#include "QmlTestSetup.h"
#include "Utilities/EngineSetup.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QImage>
#include <QMetaEnum>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TidewispQmlPlugins.h"

Q_IMPORT_QML_PLUGIN(Tidewisp_TestPlugin)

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
    // A scene brings its own application (the test runner's): decided before one is made.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--scene") == 0) {
            QString folder = QStringLiteral("shots");
            for (int j = 1; j + 1 < argc; ++j) {
                if (std::strcmp(argv[j], "--out-dir") == 0)
                    folder = QString::fromLocal8Bit(argv[j + 1]);
            }
            return playScene(argv[0], QString::fromLocal8Bit(argv[i + 1]), folder);
        }
    }

    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Render a Tidewisp view to a PNG"));
    parser.addHelpOption();
    QCommandLineOption pageOpt(QStringLiteral("page"), QStringLiteral("Page to show (e.g. SmartClean)."), QStringLiteral("page"), QStringLiteral("Home"));
    QCommandLineOption trayOpt(QStringLiteral("tray"), QStringLiteral("Render the tray panel instead of the main window."));
    QCommandLineOption qmlOpt(QStringLiteral("qml"), QStringLiteral("Render this QML file (a Window or an Item)."), QStringLiteral("file"));
    QCommandLineOption langOpt(QStringLiteral("lang"), QStringLiteral("Language: en or ar."), QStringLiteral("lang"), QStringLiteral("en"));
    QCommandLineOption outOpt(QStringLiteral("out"), QStringLiteral("PNG to write."), QStringLiteral("file"), QStringLiteral("screenshot.png"));
    QCommandLineOption sizeOpt(QStringLiteral("size"), QStringLiteral("Window size WxH."), QStringLiteral("size"));
    QCommandLineOption settleOpt(QStringLiteral("settle"), QStringLiteral("Milliseconds to wait before grabbing."), QStringLiteral("ms"), QStringLiteral("1500"));
    QCommandLineOption setOpt(QStringLiteral("set"), QStringLiteral("Set a root property before grabbing: name=value (repeatable)."), QStringLiteral("assignment"));
    QCommandLineOption sceneOpt(QStringLiteral("scene"), QStringLiteral("Play this scene of tests/tools/shots/ instead, saving its shots into --out-dir."), QStringLiteral("file"));
    QCommandLineOption outDirOpt(QStringLiteral("out-dir"), QStringLiteral("Folder a scene's shots go to."), QStringLiteral("folder"), QStringLiteral("shots"));
    parser.addOptions({pageOpt, trayOpt, qmlOpt, langOpt, outOpt, sizeOpt, settleOpt, setOpt, sceneOpt, outDirOpt});
    parser.process(app);

    // A shot never writes the user's own settings or usage file.
    static QTemporaryDir sandbox;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(sandbox.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(sandbox.filePath(QStringLiteral("data"))));

    AppState *state = new AppState(&app);

    if (parser.value(langOpt) == QLatin1String("ar"))
        state->setCurrentLanguage(AppState::Arabic);
    const QMetaEnum pages = QMetaEnum::fromType<AppState::Page>();
    bool ok = false;
    const int page = pages.keyToValue(parser.value(pageOpt).toLatin1().constData(), &ok);
    if (!ok) {
        std::fprintf(stderr, "unknown page %s\n", qPrintable(parser.value(pageOpt)));
        return 2;
    }
    state->setSelectedPage(static_cast<AppState::Page>(page));

    QQmlApplicationEngine engine;
    Tidewisp::prepareEngine(engine);
    EngineEnvironment::install(engine, buildEnvironment());
    AppState::exposeTo(engine, state);
    QUrl url = parser.isSet(trayOpt) ? QUrl(QStringLiteral("qrc:/qt/qml/Tidewisp/Shell/TrayPanel.qml"))
                                     : QUrl(QStringLiteral("qrc:/qt/qml/Tidewisp/Shell/MainWindow.qml"));
    if (parser.isSet(qmlOpt)) {
        const QString f = parser.value(qmlOpt);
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
        if (!item)
            return 1;
        ownWindow.reset(new QQuickWindow);
        ownWindow->setColor(QColor(QStringLiteral("#0E1117")));
        item->setParentItem(ownWindow->contentItem());
        ownWindow->resize(item->width() > 0 ? int(item->width()) : 1000, item->height() > 0 ? int(item->height()) : 650);
        window = ownWindow.data();
    }
    for (const QString &assignment : parser.values(setOpt)) {
        const int eq = assignment.indexOf(QLatin1Char('='));
        if (eq > 0)
            root->setProperty(assignment.left(eq).toUtf8().constData(), assignment.mid(eq + 1));
    }
    if (parser.isSet(sizeOpt)) {
        const QStringList wh = parser.value(sizeOpt).split(QLatin1Char('x'));
        if (wh.size() == 2)
            window->resize(wh[0].toInt(), wh[1].toInt());
    }
    window->show();

    int exitCode = 0;
    QTimer::singleShot(parser.value(settleOpt).toInt(), &app, [&] {
        const QImage image = window->grabWindow();
        if (image.isNull() || !image.save(parser.value(outOpt))) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(parser.value(outOpt)));
            exitCode = 1;
        } else {
            std::printf("%s\n", qPrintable(parser.value(outOpt)));
        }
        app.exit(exitCode);
    });
    app.exec();
    delete root;
    return exitCode;
}
