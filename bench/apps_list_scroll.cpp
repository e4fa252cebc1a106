// Scrolls the Apps page's list (the real page over a scripted engine listing
// fixture bundles with their icons) from top to bottom under its selection
// bar, one frame at a time: one application is selected, so the bar stands
// over the list's foot and its glass blurs the tiles passing under it. Each
// run scrolls the list twice, with the bar's blur and without it (the bar's
// glass then samples only the window's backdrop), in turns, and prints the
// median, the 95th percentile and the frames over 16 ms (a missed frame at
// 60 Hz) of each, side by side. Last, the page rests with tiles under the bar
// and the frames the window draws meanwhile are counted (none are due).
// The platform and renderer follow QT_QPA_PLATFORM and QSG_RHI_BACKEND; with
// no display it renders offscreen in software. Under Xvfb on OpenGL:
//     xvfb-run -a -s "-screen 0 1400x900x24" env QSG_RHI_BACKEND=opengl bench_apps_list_scroll
//
//     bench_apps_list_scroll [--step 33] [--runs 3] [--apps 200] [--rest 3]
// With BENCH_SLOW set it also lists every frame over 16 ms and where it was.

#include "ListBenchApp.h"
#include "ListScroll.h"
#include "LoadAverage.h"
#include "Median.h"

#include "Pages/Apps/AppUninstallerViewModel.h"
#include "Pages/Apps/AppsPageModel.h"
#include "Services/Uninstaller/AppUninstallerService.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "TidewispQmlPlugins.h"

namespace {

using Clock = ListScroll::Clock;
using ListScroll::Result;

// The page on the window's backdrop, as the main window lays it.
const char *kPageQml = R"(
import QtQuick
import Tidewisp.Kit
import Tidewisp.Apps
Item {
    width: 1000; height: 650
    required property AppUninstallerViewModel vm
    property Item glassBackdrop: backdrop
    readonly property ListView list: page.appsList
    readonly property Item bar: page.selectionBar
    readonly property AppsPageModel pageModel: page.pageModel
    GlassBackdrop { id: backdrop; anchors.fill: parent }
    AppUninstallerView { id: page; anchors.fill: parent; viewModel: vm }
}
)";

// Lists `count` applications, each a fixture bundle with its icon (one of
// them an icon that does not decode, drawn as the symbol); no leftovers;
// removes nothing.
class FixtureApps final : public AppUninstallerService
{
public:
    explicit FixtureApps(int count)
        : m_count(count)
    {
    }

    QList<InstalledApp> getInstalledApps() const override
    {
        static const char *const kBundles[] = {"Ember.app",  "Sea Glass.app", "Escape.app",
                                               "Hollow.app", "Unnamed.app",   "Cracked.app"};
        static const char *const kWords[] = {"Studio", "Notes", "Sync", "Player", "Mail", "Capture", "Draw", "Files"};
        QList<InstalledApp> apps;
        for (int i = 0; i < m_count; ++i) {
            const QString bundle =
                QStringLiteral(TIDEWISP_BENCH_FIXTURES "/app-icons/") + QLatin1String(kBundles[i % 6]);
            const QString name =
                QStringLiteral("App %1 %2").arg(i, 3, 10, QLatin1Char('0')).arg(QLatin1String(kWords[i % 8]));
            apps.append(InstalledApp(name, bundle, 0, bundle, QStringLiteral("com.example.app%1").arg(i)));
        }
        return apps;
    }
    qint64 totalAppSize(const InstalledApp &app) const override
    {
        return 40'000'000 + qint64(qHash(app.name) % 3'000'000'000u);
    }
    QList<AppFileItem> findRelatedFilesDetailed(const InstalledApp &) const override { return {}; }
    std::optional<RemovalError> uninstallApp(const InstalledApp &, const QList<AppFileItem> &) const override
    {
        return std::nullopt;
    }
    qint64 deleteFiles(const QList<AppFileItem> &) const override { return 0; }

private:
    int m_count;
};

// Draws frames through the window's own render loop until `done` holds or
// `seconds` pass. False when it never held.
bool animateUntil(const std::function<bool()> &done, double seconds)
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
    }
    return true;
}

// Milliseconds of processor time the whole process has used: the frame's
// drawing on OpenGL runs on the rasteriser's own threads, and this counts
// them too, whatever else the machine runs.
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Run
{
    Result scroll;
    std::vector<double> cpu; // processor time of each frame, ms
    long restFrames = -1; // frames drawn at rest; -1: not measured
};

// ListScroll::scrollToEnd, with each frame's processor time beside its wall
// time.
void scrollToEnd(QQuickWindow &window, QQuickItem *list, double step, Run &run)
{
    window.grabWindow();
    run.scroll.renderer = ListScroll::rendererName(window);
    QMetaObject::invokeMethod(list, "forceLayout");
    const double originY = list->property("originY").toDouble();
    double y = list->property("contentY").toDouble();
    for (;;) {
        const double end = list->property("contentHeight").toDouble() - list->height() + originY
                           + list->property("bottomMargin").toDouble();
        if (y >= end)
            break;
        y = std::min(y + step, end);
        const auto t0 = Clock::now();
        const double c0 = processCpuMs();
        list->setProperty("contentY", y);
        const QImage frame = window.grabWindow();
        const double c1 = processCpuMs();
        const auto t1 = Clock::now();
        if (frame.isNull())
            std::fprintf(stderr, "empty frame\n");
        run.scroll.frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        run.cpu.push_back(c1 - c0);
        if (qEnvironmentVariableIsSet("BENCH_SLOW") && run.scroll.frames.back() > 16)
            std::fprintf(stderr, "slow frame %zu at %.0f: %.1f ms\n", run.scroll.frames.size(), y,
                         run.scroll.frames.back());
    }
    run.scroll.contentHeight = list->property("contentHeight").toDouble();
}

// The page over `vm`, loaded, with its first application selected and the
// bar in; with `blur` false the bar's glass is given nothing of its own to
// blur. Scrolled to its end, then rested `restSeconds` with the middle of the
// list under the bar.
Run scrollUnderTheBar(QQmlEngine &engine, AppUninstallerViewModel &vm, int apps, bool blur, double step,
                      double restSeconds)
{
    Run run;
    int readings = 0;
    const auto counted = QObject::connect(&vm, &AppUninstallerViewModel::appsChanged, [&readings] { ++readings; });
    ListScroll::withShownView(
        engine, kPageQml, {{QStringLiteral("vm"), QVariant::fromValue(&vm)}}, [&](QQuickWindow &window, QObject *root) {
            // The list, then the list again as each size comes in.
            if (!animateUntil([&] { return readings >= 1 + apps && !vm.isLoading(); }, 60))
                std::fprintf(stderr, "the sizes never all came (%d readings)\n", readings);
            auto *page = root->property("pageModel").value<AppsPageModel *>();
            QObject *bar = root->property("bar").value<QObject *>();
            auto *list = root->property("list").value<QQuickItem *>();
            page->toggleApp(vm.apps().first().id);
            if (!blur && !bar->setProperty("blurSource", QVariant::fromValue<QQuickItem *>(nullptr)))
                std::fprintf(stderr, "this bar has no blur of its own to turn off\n");
            if (!animateUntil([&] { return bar->property("reveal").toDouble() == 1; }, 10))
                std::fprintf(stderr, "the bar never came in\n");
            animateUntil([] { return false; }, 0.4); // the list's foot margin grows with the bar
            scrollToEnd(window, list, step, run);

            if (restSeconds <= 0)
                return;
            std::atomic<long> frames = 0;
            const auto swapped = QObject::connect(
                &window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; }, Qt::DirectConnection);
            list->setProperty("contentY", list->property("contentHeight").toDouble() / 2);
            // The frames of the move itself and of the scroll bar's fade: until
            // half a second passes without one (10 s at most).
            const auto quietBy = Clock::now() + std::chrono::seconds(10);
            for (long before = -1; before != frames.load() && Clock::now() < quietBy;) {
                before = frames.load();
                animateUntil([] { return false; }, 0.5);
            }
            frames = 0;
            animateUntil([] { return false; }, restSeconds);
            run.restFrames = frames.load();
            // The count sees a frame when one is due.
            window.update();
            if (!animateUntil([&frames, &run] { return frames.load() > run.restFrames; }, 5))
                std::fprintf(stderr, "a requested frame was never counted\n");
            QObject::disconnect(swapped);
        });
    QObject::disconnect(counted);
    return run;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

void report(const char *name, const Run &r)
{
    if (r.scroll.frames.empty()) {
        std::printf("  %-22s  no frames\n", name);
        return;
    }
    std::printf("  %-22s  %4zu frames  median %6.2f ms  p95 %6.2f ms  worst %6.2f ms  >16 ms %4ld  processor %5.2f ms",
                name, r.scroll.frames.size(), median(r.scroll.frames), percentile(r.scroll.frames, 0.95),
                ListScroll::worst(r.scroll), ListScroll::framesOver(r.scroll, 16), median(r.cpu));
    if (r.restFrames >= 0)
        std::printf("  frames at rest %ld", r.restFrames);
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    ListScroll::Options options = ListScroll::parseOptions(argc, argv, "--apps", 200);
    double restSeconds = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rest") == 0)
            restSeconds = std::atof(argv[++i]);
    }
    ListBenchApp bench(argc, argv);
    QQmlEngine &engine = bench.engine();
    const std::string loadBefore = loadAverage();
    AppUninstallerViewModel::Environment env;
    env.service = std::make_shared<FixtureApps>(options.count);
    AppUninstallerViewModel vm(env);
    std::printf("%s platform, 1000 x 650 window, %.0f points per frame, %d applications, one selected\n",
                qPrintable(QGuiApplication::platformName()), options.step, options.count);

    const char *names[2] = {"with the bar's blur", "without it"};
    std::vector<double> medians[2], p95[2], over16[2], cpu[2], rest[2];
    QString renderer;
    for (int run = 1; run <= options.runs; ++run) {
        std::printf("run %d\n", run);
        Run runs[2];
        // Turn about: neither side always goes first.
        for (int j = 0; j < 2; ++j) {
            const int k = (run + j) % 2;
            runs[k] = scrollUnderTheBar(engine, vm, options.count, k == 0, options.step, restSeconds);
        }
        for (int k = 0; k < 2; ++k) {
            report(names[k], runs[k]);
            if (runs[k].scroll.frames.empty())
                continue;
            renderer = runs[k].scroll.renderer;
            medians[k].push_back(median(runs[k].scroll.frames));
            p95[k].push_back(percentile(runs[k].scroll.frames, 0.95));
            over16[k].push_back(double(ListScroll::framesOver(runs[k].scroll, 16)));
            cpu[k].push_back(median(runs[k].cpu));
            rest[k].push_back(double(runs[k].restFrames));
        }
    }
    std::printf("\nmedians of %d runs\n", options.runs);
    for (int k = 0; k < 2; ++k)
        std::printf(
            "  %-22s  median frame %6.2f ms  p95 frame %6.2f ms  frames over 16 ms %5.1f  processor a frame %5.2f ms"
            "  frames in %.0f s at rest %.0f\n",
            names[k], median(medians[k]), median(p95[k]), median(over16[k]), median(cpu[k]), restSeconds,
            median(rest[k]));
    if (median(over16[1]) > 0)
        std::printf("  frames over 16 ms with the blur: %+.0f %% of those without\n",
                    100.0 * (median(over16[0]) - median(over16[1])) / median(over16[1]));
    ListScroll::printFooter(renderer, options.step, loadBefore);
    std::printf("processor: the process's processor time over each frame (the rasteriser's threads included).\n"
                "at rest the window drew through its own render loop (frames counted by frameSwapped; after the\n"
                "rest a frame was asked for, to see that the count sees it).\n");
    return 0;
}
