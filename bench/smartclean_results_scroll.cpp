// Scrolls the Smart Clean results (three open tiles of 500 files each) from
// top to bottom on the software renderer, one frame at a time, and prints
// the frame times. Beside it, as the floor, a plain ListView of as many
// one-line text rows scrolled the same way in the same window.
//
// Each frame moves the list by `step` points (33 by default: about
// 2000 points per second at 60 frames per second, a brisk wheel or flick) and
// is rendered synchronously, so a frame's time is everything the list does
// for it: building the rows that come into view, releasing those that
// leave, layout, and drawing.
//
//     bench_smartclean_results_scroll [--step 33] [--runs 3]
// With BENCH_SLOW set it also lists every frame over 16 ms and where it was.

#include "AppState.h"
#include "QmlTypes.h"
#include "Services/CleanerEngine.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

Q_IMPORT_QML_PLUGIN(TidewispPlugin)

namespace {

using Clock = std::chrono::steady_clock;

// Delivers three items of 500 files (safe, caution, protected) at once.
class ThreeTilesEngine : public CleanerEngine
{
public:
    ThreeTilesEngine()
    {
        const struct
        {
            CleanCategory category;
            SafetyLevel level;
        } kinds[] = {{CleanCategory::AppCache, SafetyLevel::Safe},
                     {CleanCategory::Logs, SafetyLevel::Caution},
                     {CleanCategory::SystemCache, SafetyLevel::Unsafe}};
        for (const auto &kind : kinds) {
            QList<CleanableFile> files;
            for (int i = 0; i < 500; ++i) {
                const QString name = QStringLiteral("cache-entry-%1.db").arg(i, 3, 10, QLatin1Char('0'));
                files.append(CleanableFile(name, QStringLiteral("/home/user/Library/Caches/com.example.app/") + name,
                                           4096 + i, kind.level));
            }
            m_items.append(CleanableItem(kind.category, QStringLiteral("/home/user/Library/Caches"), 500 * 4096, files));
        }
    }
    void scan(bool, ScanProgress, ScanCompletion completion) override { completion(m_items); }
    void cleanFilesProgressive(const QSet<QUuid> &, const QList<CleanableItem> &, CleanProgress,
                               CleanCompletion completion) override
    {
        completion(CleanResult::success(0));
    }
    void cancelOperation() override {}

private:
    QList<CleanableItem> m_items;
};

const char *kResultsQml = R"(
import QtQuick
import Tidewisp
import Tidewisp.Engine
Item {
    width: 1000; height: 650
    property Item list: view.list
    SmartCleanResultsView {
        id: view
        anchors.fill: parent
        viewModel: SmartCleanViewModel {}
        Component.onCompleted: {
            viewModel.startScan(false)
            for (let n = 0; n < 3; ++n)
                resultsModel.setExpanded(viewModel.scanResults[n].idString, true)
        }
    }
}
)";

// The floor: as many rows, each one line of text and a size.
const char *kPlainQml = R"(
import QtQuick
Item {
    width: 1000; height: 650
    property Item list: view
    ListView {
        id: view
        anchors.fill: parent
        model: 1509
        delegate: Item {
            required property int index
            width: ListView.view.width; height: 38
            Text { x: 48; anchors.verticalCenter: parent.verticalCenter; text: "cache-entry-" + index + ".db"; color: "white" }
            Text { anchors.right: parent.right; anchors.rightMargin: 48; anchors.verticalCenter: parent.verticalCenter; text: "4 KB"; color: "white" }
        }
    }
}
)";

struct Result
{
    std::vector<double> frames; // milliseconds
    double contentHeight = 0;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

Result scroll(QQmlEngine &engine, const char *qml, double step)
{
    Result result;
    QQmlComponent component(&engine);
    component.setData(QByteArray(qml), QUrl(QStringLiteral("qrc:/bench/view.qml")));
    if (component.isLoading())
        std::fprintf(stderr, "still loading\n");
    QObject *root = component.create();
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return result;
    }
    QQuickWindow window;
    window.resize(1000, 650);
    window.setColor(QColor(26, 38, 64));
    auto *item = qobject_cast<QQuickItem *>(root);
    item->setParentItem(window.contentItem());
    window.show();
    auto *list = root->property("list").value<QQuickItem *>();
    window.grabWindow(); // first frame: builds the rows on screen
    QMetaObject::invokeMethod(list, "forceLayout");

    const double originY = list->property("originY").toDouble();
    double y = list->property("contentY").toDouble();
    for (;;) {
        const double end = list->property("contentHeight").toDouble() - list->height() + originY;
        if (y >= end)
            break;
        y = std::min(y + step, end);
        const auto t0 = Clock::now();
        list->setProperty("contentY", y);
        const QImage frame = window.grabWindow();
        const auto t1 = Clock::now();
        if (frame.isNull())
            std::fprintf(stderr, "empty frame\n");
        result.frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (qEnvironmentVariableIsSet("BENCH_SLOW") && result.frames.back() > 16)
            std::fprintf(stderr, "slow frame %zu at %.0f: %.1f ms\n", result.frames.size(), y, result.frames.back());
    }
    result.contentHeight = list->property("contentHeight").toDouble();
    delete root;
    return result;
}

// One click on "Select All" of an open tile of 500 files and the frame
// after it: the view model notifies once per file, the list compares once.
double selectAllOnce(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData(QByteArray(kResultsQml), QUrl(QStringLiteral("qrc:/bench/view.qml")));
    QObject *root = component.create();
    if (!root)
        return 0;
    QQuickWindow window;
    window.resize(1000, 650);
    qobject_cast<QQuickItem *>(root)->setParentItem(window.contentItem());
    window.show();
    window.grabWindow();
    QObject *model = root->findChild<QObject *>(QStringLiteral("smartCleanResultsView"))->property("resultsModel").value<QObject *>();
    // The second tile (caution files, none selected after the scan).
    int row = -1;
    for (int r = 0, seen = 0; r < model->property("count").toInt(); ++r) {
        QVariant kind;
        QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QVariant, kind), Q_ARG(int, r), Q_ARG(QString, QStringLiteral("kind")));
        if (kind.toInt() == 1 && ++seen == 2) {
            row = r;
            break;
        }
    }
    const auto t0 = Clock::now();
    QMetaObject::invokeMethod(model, "toggleTileSelectionAt", Q_ARG(int, row));
    window.grabWindow();
    const auto t1 = Clock::now();
    QVariant count;
    QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QVariant, count), Q_ARG(int, row), Q_ARG(QString, QStringLiteral("selectedCount")));
    if (count.toInt() != 500)
        std::fprintf(stderr, "select all selected %d files\n", count.toInt());
    delete root;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void report(const char *name, const Result &r)
{
    if (r.frames.empty()) {
        std::printf("%-34s  no frames\n", name);
        return;
    }
    const double max = *std::max_element(r.frames.begin(), r.frames.end());
    const long over16 = std::count_if(r.frames.begin(), r.frames.end(), [](double f) { return f > 16.0; });
    const long over50 = std::count_if(r.frames.begin(), r.frames.end(), [](double f) { return f > 50.0; });
    std::printf("%-34s  %5zu frames  %7.0f pt  median %6.2f ms  p95 %6.2f ms  p99 %6.2f ms  max %6.2f ms  >16 ms %ld  >50 ms %ld\n",
                name, r.frames.size(), r.contentHeight, percentile(r.frames, 0.5), percentile(r.frames, 0.95),
                percentile(r.frames, 0.99), max, over16, over50);
}

} // namespace

int main(int argc, char *argv[])
{
    double step = 33;
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--step") == 0)
            step = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[++i]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    Tidewisp::registerQmlTypes();
    static AppState *state = new AppState(AppState::Services{});
    qmlRegisterSingletonType<AppState>("Tidewisp.Engine", 1, 0, "AppState", [](QQmlEngine *, QJSEngine *) -> QObject * {
        QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
        return state;
    });
    ThreeTilesEngine engine3;
    CleanerEngine::setCurrentForTesting(&engine3);

    QQmlEngine engine;
    Tidewisp::prepareEngine(engine);

    std::printf("software renderer, 1000 x 650 window, %.0f points per frame, 3 open tiles of 500 files\n", step);
    for (int run = 1; run <= runs; ++run) {
        std::printf("run %d\n", run);
        report("  results list (1509 rows)", scroll(engine, kResultsQml, step));
        report("  plain ListView of text (floor)", scroll(engine, kPlainQml, step));
        std::printf("  \"Select All\" on an open tile of 500 files, with its frame: %.2f ms\n", selectAllOnce(engine));
    }
    CleanerEngine::setCurrentForTesting(nullptr);
    return 0;
}
