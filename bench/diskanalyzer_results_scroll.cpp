// Scrolls the Disk Analyzer's results (the real view with its summary and
// 5,000 folder rows) from top to bottom, one frame at a time, and prints the
// frame times: median, worst and the frames over 16 ms (a missed frame at
// 60 Hz). Beside it, as the floor, a plain ListView of as many one-line text
// rows scrolled the same way in the same window. Last, one "Select All" over
// the 5,000 folders and the frame after it, then one folder unchecked right
// after a "Select All" and the frame after that.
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

#include "ListBenchApp.h"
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
        ScanMaps maps;
        for (int i = 0; i < folders; ++i) {
            const QByteArray path = root + "/folder-" + QByteArray::number(i);
            maps.dirChildren[root].append(path);
            maps.dirSizes.insert(path, qint64(folders - i) * 1'000'000);
            maps.dirFileCounts.insert(path, 10);
            for (int k = 0; k < 3; ++k) {
                const QByteArray sub = path + "/sub-" + QByteArray::number(k);
                maps.dirChildren[path].append(sub);
                maps.dirSizes.insert(sub, 1000 - k);
            }
        }
        DiskDeepScan::Outcome out;
        out.result = ScanResult::fromMaps(maps);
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
    return ListScroll::loadAndScroll(engine, qml, properties, [](QObject *root) {
        return root->findChild<QQuickItem *>(QStringLiteral("diskAnalyzerResultsList"));
    }, step);
}

// "Select All" with the view on screen (mid-list) and the frame after it.
ListScroll::ChangeTiming selectAllOnce(QQmlEngine &engine, DiskAnalyzerViewModel &vm)
{
    ListScroll::ChangeTiming ms;
    ListScroll::withShownView(engine, kResultsQml, {{QStringLiteral("vm"), QVariant::fromValue(&vm)}},
                              [&](QQuickWindow &window, QObject *root) {
        auto *list = root->findChild<QQuickItem *>(QStringLiteral("diskAnalyzerResultsList"));
        ms = ListScroll::timedChange(window, list, 100'000, [&vm] { vm.selectAll(); });
        vm.deselectAll();
    });
    return ms;
}

// One folder's check box cleared right after "Select All" (the selection is
// then worked out record by record), and the frame after it.
ListScroll::ChangeTiming uncheckAfterSelectAll(QQmlEngine &engine, DiskAnalyzerViewModel &vm)
{
    ListScroll::ChangeTiming ms;
    ListScroll::withShownView(engine, kResultsQml, {{QStringLiteral("vm"), QVariant::fromValue(&vm)}},
                              [&](QQuickWindow &window, QObject *root) {
        auto *list = root->findChild<QQuickItem *>(QStringLiteral("diskAnalyzerResultsList"));
        vm.selectAll();
        const DiskItemPtr folder = vm.rootItems()[vm.rootItems().size() / 2];
        ms = ListScroll::timedChange(window, list, 100'000, [&vm, &folder] { vm.toggleSelect(*folder); });
        vm.deselectAll();
    });
    return ms;
}

using ListScroll::report;

} // namespace

int main(int argc, char *argv[])
{
    const ListScroll::Options options = ListScroll::parseOptions(argc, argv, "--folders", 5000);
    const double step = options.step;
    const int folders = options.count;
    ListBenchApp bench(argc, argv);
    QQmlEngine &engine = bench.engine();
    const std::string loadBefore = loadAverage();
    const std::unique_ptr<DiskAnalyzerViewModel> vm = scannedViewModel(folders);
    std::printf("%s platform, 1000 x 650 window, %.0f points per frame, %zu folders\n",
                qPrintable(QGuiApplication::platformName()), step, vm->rootItems().size());
    ListScroll::Tally tallies[2];
    std::vector<ListScroll::ChangeTiming> selectAll, uncheck;
    for (int run = 1; run <= options.runs; ++run) {
        std::printf("run %d\n", run);
        const Result lists[2] = {scroll(engine, kResultsQml, {{QStringLiteral("vm"), QVariant::fromValue(vm.get())}}, step),
                                 scroll(engine, kPlainQml, {{QStringLiteral("rows"), folders}}, step)};
        report("  results list", lists[0]);
        report("  plain ListView of text (floor)", lists[1]);
        for (int k = 0; k < 2; ++k)
            tallies[k].add(lists[k]);
        selectAll.push_back(selectAllOnce(engine, *vm));
        ListScroll::reportChange(QByteArray("\"Select All\" over " + QByteArray::number(folders) + " folders").constData(),
                                 selectAll.back());
        uncheck.push_back(uncheckAfterSelectAll(engine, *vm));
        ListScroll::reportChange("one folder unchecked after \"Select All\"", uncheck.back());
    }
    std::printf("\nmedians of %d runs\n", options.runs);
    ListScroll::printTally("results list", tallies[0]);
    ListScroll::printTally("plain ListView (floor)", tallies[1]);
    ListScroll::printChangeTally("\"Select All\" + frame", selectAll);
    ListScroll::printChangeTally("one unchecked after it + frame", uncheck);
    ListScroll::printFooter(tallies[0].renderer, step, loadBefore);
    return 0;
}
