// Scrolls the Smart Clean results (three open tiles of 500 files each) from
// top to bottom, one frame at a time, and prints the frame times, the frames
// over 16 ms (a missed frame at 60 Hz) beside the median and the maximum.
// The platform and renderer follow QT_QPA_PLATFORM and QSG_RHI_BACKEND; with
// no display it renders offscreen in software. Under Xvfb on OpenGL, run it
// as xvfb-run -a -s "-screen 0 1400x900x24" env QSG_RHI_BACKEND=opengl ... Beside it, as the floor, a plain ListView of as many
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

#include "ListScroll.h"
#include "LoadAverage.h"

#include "AppState.h"
#include "Platform/Desktop/EngineEnvironment.h"
#include "Services/Cleaner/CleanerEngine.h"
#include "Utilities/EngineSetup.h"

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

#include "TidewispQmlPlugins.h"

namespace {

using Clock = ListScroll::Clock;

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
import Tidewisp.Kit
import Tidewisp.SmartClean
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

using ListScroll::Result;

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
    return ListScroll::loadAndScroll(engine, qml, {}, [](QObject *root) {
        return root->property("list").value<QQuickItem *>();
    }, step);
}

// One click on "Select All" of an open tile of 500 files and the frame
// after it: the view model notifies once per file, the list compares once.
double selectAllOnce(QQmlEngine &engine)
{
    double ms = 0;
    ListScroll::withShownView(engine, kResultsQml, {}, [&](QQuickWindow &window, QObject *root) {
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
        ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        QVariant count;
        QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QVariant, count), Q_ARG(int, row), Q_ARG(QString, QStringLiteral("selectedCount")));
        if (count.toInt() != 500)
            std::fprintf(stderr, "select all selected %d files\n", count.toInt());
    });
    return ms;
}

void reportWithPercentiles(const char *name, const Result &r)
{
    if (r.frames.empty()) {
        std::printf("%-34s  no frames\n", name);
        return;
    }
    const double max = ListScroll::worst(r);
    const long over16 = ListScroll::framesOver(r, 16);
    const long over50 = ListScroll::framesOver(r, 50);
    std::printf("%-34s  %5zu frames  %7.0f pt  median %6.2f ms  max %6.2f ms  >16 ms %4ld  p95 %6.2f ms  p99 %6.2f ms  >50 ms %ld\n",
                name, r.frames.size(), r.contentHeight, median(r.frames), max, over16, percentile(r.frames, 0.95),
                percentile(r.frames, 0.99), over50);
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
    ListScroll::choosePlatform();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    static AppState *state = new AppState(AppState::Services{});
    ThreeTilesEngine engine3;

    QQmlEngine engine;
    Tidewisp::prepareEngine(engine);
    AppEnvironment environment;
    environment.cleaner = &engine3;
    EngineEnvironment::install(engine, environment);
    AppState::exposeTo(engine, state);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string loadBefore = loadAverage();
    std::printf("%s platform, 1000 x 650 window, %.0f points per frame, 3 open tiles of 500 files\n",
                qPrintable(QGuiApplication::platformName()), step);
    std::vector<double> medians[2], maxima[2], over16[2], selectAll;
    QString renderer;
    for (int run = 1; run <= runs; ++run) {
        std::printf("run %d\n", run);
        const Result lists[2] = {scroll(engine, kResultsQml, step), scroll(engine, kPlainQml, step)};
        reportWithPercentiles("  results list (1509 rows)", lists[0]);
        reportWithPercentiles("  plain ListView of text (floor)", lists[1]);
        for (int k = 0; k < 2; ++k) {
            if (lists[k].frames.empty())
                continue;
            renderer = lists[k].renderer;
            medians[k].push_back(median(lists[k].frames));
            maxima[k].push_back(ListScroll::worst(lists[k]));
            over16[k].push_back(double(ListScroll::framesOver(lists[k], 16)));
        }
        selectAll.push_back(selectAllOnce(engine));
        std::printf("  \"Select All\" on an open tile of 500 files, with its frame: %.2f ms\n", selectAll.back());
    }
    std::printf("\nmedians of %d runs\n", runs);
    const char *names[2] = {"results list", "plain ListView (floor)"};
    for (int k = 0; k < 2; ++k)
        std::printf("  %-24s median frame %6.2f ms  max frame %7.2f ms  frames over 16 ms %4.0f\n", names[k],
                    median(medians[k]), median(maxima[k]), median(over16[k]));
    std::printf("  %-24s %6.2f ms\n", "\"Select All\" + frame", median(selectAll));
    std::printf("\nboth lists ran in this process on the %s platform with the %s renderer, in the same\n"
                "1000 x 650 window, scrolled by %.0f points a frame; each frame was rendered synchronously and read\n"
                "back (grabWindow), timed from setting contentY to the image on the steady clock.\n",
                qPrintable(QGuiApplication::platformName()), qPrintable(renderer), step);
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(), loadAverage().c_str());
    return 0;
}
