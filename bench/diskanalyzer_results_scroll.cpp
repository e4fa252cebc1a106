// Scrolls the Disk Analyzer's results (the real view with its summary and
// 5,000 folder rows) from top to bottom, one frame at a time, and prints the
// frame times: median, worst and the frames over 16 ms (a missed frame at
// 60 Hz). Beside it, as the floor, a plain ListView of as many one-line text
// rows scrolled the same way in the same window. Last, one "Select All" over
// the 5,000 folders and the frame after it.
// The platform and renderer follow QT_QPA_PLATFORM and QSG_RHI_BACKEND; with
// no display it renders offscreen in software. Under Xvfb on OpenGL:
//     xvfb-run -a -s "-screen 0 1400x900x24" env QSG_RHI_BACKEND=opengl bench_diskanalyzer_results_scroll
//
// Each frame moves the list by `step` points (33 by default: about 2000
// points per second at 60 frames per second) and is rendered synchronously, so
// a frame's time is everything the list does for it: building the rows that
// come into view, releasing those that leave, layout and drawing.
//
//     bench_diskanalyzer_results_scroll [--step 33] [--runs 3] [--folders 5000]
// With BENCH_SLOW set it also lists every frame over 16 ms and where it was.

#include "ListScroll.h"
#include "LoadAverage.h"

#include "AppState.h"
#include "Utilities/EngineSetup.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerViewModel.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "TidewispQmlPlugins.h"

namespace {

using Clock = ListScroll::Clock;

const char *kResultsQml = R"(
import QtQuick
import Tidewisp.DiskAnalyzer
import Tidewisp.Engine
Item {
    width: 1000; height: 650
    required property DiskAnalyzerViewModel vm
    DiskAnalyzerTexts { id: pageTexts }
    DiskAnalyzerResultsView { anchors.fill: parent; viewModel: vm; texts: pageTexts }
}
)";

// The floor: as many rows, each one line of text and a size.
const char *kPlainQml = R"(
import QtQuick
Item {
    width: 1000; height: 650
    property int rows: 0
    ListView {
        objectName: "diskAnalyzerResultsList"
        anchors.fill: parent
        model: parent.rows
        spacing: 2
        delegate: Item {
            required property int index
            width: ListView.view.width; height: 54
            Text { x: 48; anchors.verticalCenter: parent.verticalCenter; text: "folder-" + index; color: "white" }
            Text { anchors.right: parent.right; anchors.rightMargin: 48; anchors.verticalCenter: parent.verticalCenter; text: "4 MB"; color: "white" }
        }
    }
}
)";

// A scan of `folders` top-level folders, largest first, each with three
// sub-folders, delivered at once.
std::unique_ptr<DiskAnalyzerViewModel> scannedViewModel(int folders)
{
    DiskAnalyzerViewModel::Environment env;
    env.capacity = [](const QString &) { return std::optional<qint64>(1'000'000'000); };
    env.detectVolumes = [] { return QList<DiskVolume>{}; };
    env.home.home = QStringLiteral("/nonexistent-home");
    env.probe = [](const QByteArray &) { return PathProbe{PathProbe::Kind::Folder, 0}; };
    env.walk = [folders](const QByteArray &root, const DiskDeepScan::Options &) {
        DiskDeepScan::Outcome out;
        for (int i = 0; i < folders; ++i) {
            const QByteArray path = root + "/folder-" + QByteArray::number(i);
            out.result.dirChildren[root].append(path);
            out.result.dirSizes.insert(path, qint64(folders - i) * 1'000'000);
            out.result.dirFileCounts.insert(path, 10);
            for (int k = 0; k < 3; ++k) {
                const QByteArray sub = path + "/sub-" + QByteArray::number(k);
                out.result.dirChildren[path].append(sub);
                out.result.dirSizes.insert(sub, 1000 - k);
            }
        }
        out.files = folders * 10;
        return out;
    };
    auto vm = std::make_unique<DiskAnalyzerViewModel>(std::move(env));
    bool done = false;
    vm->startScan(QStringLiteral("/bench"), [&done](bool) { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return vm;
}

using ListScroll::Result;

// Loads `qml` into a 1000 x 650 window, then scrolls its list to the end.
Result scroll(QQmlEngine &engine, const char *qml, const QVariantMap &properties, double step)
{
    QQmlComponent component(&engine);
    component.setData(QByteArray(qml), QUrl(QStringLiteral("qrc:/bench/view.qml")));
    QObject *root = component.createWithInitialProperties(properties);
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return {};
    }
    QQuickWindow window;
    window.resize(1000, 650);
    window.setColor(QColor(26, 38, 64));
    qobject_cast<QQuickItem *>(root)->setParentItem(window.contentItem());
    ListScroll::showExposed(window);
    Result result = ListScroll::scrollToEnd(window, root->findChild<QQuickItem *>(QStringLiteral("diskAnalyzerResultsList")), step);
    delete root;
    return result;
}

// "Select All" with the view on screen (mid-list) and the frame after it.
double selectAllOnce(QQmlEngine &engine, DiskAnalyzerViewModel &vm)
{
    QQmlComponent component(&engine);
    component.setData(QByteArray(kResultsQml), QUrl(QStringLiteral("qrc:/bench/view.qml")));
    QObject *root = component.createWithInitialProperties({{QStringLiteral("vm"), QVariant::fromValue(&vm)}});
    if (!root)
        return 0;
    QQuickWindow window;
    window.resize(1000, 650);
    qobject_cast<QQuickItem *>(root)->setParentItem(window.contentItem());
    ListScroll::showExposed(window);
    auto *list = root->findChild<QQuickItem *>(QStringLiteral("diskAnalyzerResultsList"));
    window.grabWindow();
    list->setProperty("contentY", 100'000);
    window.grabWindow();
    const auto t0 = Clock::now();
    vm.selectAll();
    window.grabWindow();
    const auto t1 = Clock::now();
    vm.deselectAll();
    delete root;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void report(const char *name, const Result &r)
{
    if (r.frames.empty()) {
        std::printf("%-34s  no frames\n", name);
        return;
    }
    std::printf("%-34s  %5zu frames  %7.0f pt  median %6.2f ms  worst %6.2f ms  >16 ms %4ld\n", name, r.frames.size(),
                r.contentHeight, median(r.frames), ListScroll::worst(r), ListScroll::framesOver(r, 16));
}

} // namespace

int main(int argc, char *argv[])
{
    double step = 33;
    int runs = 3;
    int folders = 5000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--step") == 0)
            step = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--folders") == 0)
            folders = std::atoi(argv[++i]);
    }
    ListScroll::choosePlatform();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    static AppState *state = new AppState(AppState::Services{});
    QQmlEngine engine;
    Tidewisp::prepareEngine(engine);
    AppState::exposeTo(engine, state);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string loadBefore = loadAverage();
    const std::unique_ptr<DiskAnalyzerViewModel> vm = scannedViewModel(folders);
    std::printf("%s platform, 1000 x 650 window, %.0f points per frame, %zu folders\n",
                qPrintable(QGuiApplication::platformName()), step, vm->rootItems().size());
    std::vector<double> medians[2], worst[2], over16[2], selectAll;
    QString renderer;
    for (int run = 1; run <= runs; ++run) {
        std::printf("run %d\n", run);
        const Result lists[2] = {scroll(engine, kResultsQml, {{QStringLiteral("vm"), QVariant::fromValue(vm.get())}}, step),
                                 scroll(engine, kPlainQml, {{QStringLiteral("rows"), folders}}, step)};
        report("  results list", lists[0]);
        report("  plain ListView of text (floor)", lists[1]);
        for (int k = 0; k < 2; ++k) {
            if (lists[k].frames.empty())
                continue;
            renderer = lists[k].renderer;
            medians[k].push_back(median(lists[k].frames));
            worst[k].push_back(ListScroll::worst(lists[k]));
            over16[k].push_back(double(ListScroll::framesOver(lists[k], 16)));
        }
        selectAll.push_back(selectAllOnce(engine, *vm));
        std::printf("  \"Select All\" over %d folders, with its frame: %.2f ms\n", folders, selectAll.back());
    }
    std::printf("\nmedians of %d runs\n", runs);
    const char *names[2] = {"results list", "plain ListView (floor)"};
    for (int k = 0; k < 2; ++k)
        std::printf("  %-24s median frame %6.2f ms  worst frame %7.2f ms  frames over 16 ms %4.0f\n", names[k],
                    median(medians[k]), median(worst[k]), median(over16[k]));
    std::printf("  %-24s %6.2f ms\n", "\"Select All\" + frame", median(selectAll));
    std::printf("\nboth lists ran in this process on the %s platform with the %s renderer, scrolled by %.0f points a\n"
                "frame; each frame was rendered synchronously and read back (grabWindow), timed from setting contentY\n"
                "to the image on the steady clock.\n",
                qPrintable(QGuiApplication::platformName()), qPrintable(renderer), step);
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(), loadAverage().c_str());
    return 0;
}
