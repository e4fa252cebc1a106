// Scrolls the Large Files results (the real view with its chip bar, 2,000 file
// rows and its bottom bar) from top to bottom, one frame at a time, and prints
// the frame times: median, worst and the frames over 16 ms (a missed frame at
// 60 Hz). It scrolls once as the scan left the list and once after a round
// trip through two chips (rows faded out and in, then handed out again from
// the list's pool). Beside it, as the floor, a plain ListView of as many
// one-line text rows scrolled the same way in the same window. Last, one
// "Select All" over the 2,000 files and the frame after it.
// The platform and renderer follow QT_QPA_PLATFORM and QSG_RHI_BACKEND; with
// no display it renders offscreen in software. Under Xvfb on OpenGL:
//     xvfb-run -a -s "-screen 0 1400x900x24" env QSG_RHI_BACKEND=opengl bench_largefiles_results_scroll
//
//     bench_largefiles_results_scroll [--step 33] [--runs 3] [--files 2000]
// With BENCH_SLOW set it also lists every frame over 16 ms and where it was.

#include "ListBenchApp.h"
#include "ListScroll.h"
#include "LoadAverage.h"

#include "Pages/LargeFiles/LargeFilesViewModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "TidewispQmlPlugins.h"

namespace {

using Clock = ListScroll::Clock;
using ListScroll::Result;

// The results view; `chips` lists the chips clicked (by title) before the
// scroll, each once its rows have settled.
const char *kResultsQml = R"(
import QtQuick
import Tidewisp.LargeFiles
import Tidewisp.Engine
Item {
    width: 1000; height: 650
    required property LargeFilesViewModel vm
    readonly property ListView list: results.list
    LargeFilesTexts { id: pageTexts }
    LargeFilesResultsView { id: results; anchors.fill: parent; viewModel: vm; texts: pageTexts }
}
)";

// A scan that found `count` files of every kind, largest first, delivered at once.
std::unique_ptr<LargeFilesViewModel> scannedViewModel(int count)
{
    static const char *const kExtensions[] = {"mkv", "mp4", "flac", "jpg", "pdf", "zip", "iso", "bin"};
    LargeFilesViewModel::Environment env;
    env.runSearch = [count](qint64, const LargeFileSearch::Progress &, const std::atomic<bool> *) {
        LargeFileSearch::Outcome outcome;
        const QDateTime when = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
        for (int i = 0; i < count; ++i) {
            const QString path = QStringLiteral("/home/user/Documents/folder-%1/file-%2.%3")
                                     .arg(i % 40)
                                     .arg(i)
                                     .arg(QLatin1String(kExtensions[i % 8]));
            outcome.files.append(FoundFile(path, 3'000'000'000 - qint64(i) * 1'000'000, when.addDays(-i),
                                           classify(extensionKey(path))));
        }
        return outcome;
    };
    env.reveal = [](const QString &) {};
    auto vm = std::make_unique<LargeFilesViewModel>(std::move(env));
    vm->startScan();
    while (vm->isScanning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return vm;
}

QQuickItem *listOf(QObject *root)
{
    return root->property("list").value<QQuickItem *>();
}

// The results after a chip round trip ("Videos", then "All Files"), each
// change's fade run to its end frame by frame, then scrolled to the end.
Result scrollAfterChips(QQmlEngine &engine, LargeFilesViewModel &vm, double step)
{
    Result result;
    ListScroll::withShownView(engine, kResultsQml, {{QStringLiteral("vm"), QVariant::fromValue(&vm)}},
                              [&](QQuickWindow &window, QObject *root) {
        QQuickItem *list = listOf(root);
        QObject *resultsView = root->findChild<QObject *>(QStringLiteral("largeFilesResultsView"));
        const auto running = [list](const char *transition) {
            return list->property(transition).value<QObject *>()->property("running").toBool();
        };
        for (FileCategory kind : {FileCategory::Videos, FileCategory::All}) {
            resultsView->setProperty("animateRows", true);
            vm.setSelectedCategory(kind);
            const auto settleBy = Clock::now() + std::chrono::seconds(5);
            do
                window.grabWindow();
            while ((running("add") || running("remove")) && Clock::now() < settleBy);
        }
        result = ListScroll::scrollToEnd(window, list, step);
    });
    return result;
}

// "Select All" with the view on screen (mid-list) and the frame after it.
ListScroll::ChangeTiming selectAllOnce(QQmlEngine &engine, LargeFilesViewModel &vm)
{
    ListScroll::ChangeTiming ms;
    ListScroll::withShownView(engine, kResultsQml, {{QStringLiteral("vm"), QVariant::fromValue(&vm)}},
                              [&](QQuickWindow &window, QObject *root) {
        ms = ListScroll::timedChange(window, listOf(root), 50'000, [&vm] { vm.selectAll(); });
        vm.deselectAll();
    });
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    const ListScroll::Options options = ListScroll::parseOptions(argc, argv, "--files", 2000);
    const double step = options.step;
    ListBenchApp bench(argc, argv);
    QQmlEngine &engine = bench.engine();
    const std::string loadBefore = loadAverage();
    const std::unique_ptr<LargeFilesViewModel> vm = scannedViewModel(options.count);
    std::printf("%s platform, 1000 x 650 window, %.0f points per frame, %lld files\n",
                qPrintable(QGuiApplication::platformName()), step, static_cast<long long>(vm->allFiles().size()));
    constexpr int kLists = 3;
    const char *names[kLists] = {"results list", "results list after two chips", "plain ListView (floor)"};
    ListScroll::Tally tallies[kLists];
    std::vector<ListScroll::ChangeTiming> selectAll;
    const QVariantMap withViewModel = {{QStringLiteral("vm"), QVariant::fromValue(vm.get())}};
    for (int run = 1; run <= options.runs; ++run) {
        std::printf("run %d\n", run);
        const Result lists[kLists] = {
            ListScroll::loadAndScroll(engine, kResultsQml, withViewModel, listOf, step),
            scrollAfterChips(engine, *vm, step),
            ListScroll::loadAndScroll(engine, ListScroll::kPlainListQml,
                                      {{QStringLiteral("rows"), options.count}, {QStringLiteral("rowHeight"), 65},
                                       {QStringLiteral("label"), QStringLiteral("file-")}},
                                      listOf, step),
        };
        for (int k = 0; k < kLists; ++k) {
            ListScroll::report((std::string("  ") + names[k]).c_str(), lists[k]);
            tallies[k].add(lists[k]);
        }
        selectAll.push_back(selectAllOnce(engine, *vm));
        ListScroll::reportChange(QByteArray("\"Select All\" over " + QByteArray::number(options.count) + " files").constData(),
                                 selectAll.back());
    }
    std::printf("\nmedians of %d runs\n", options.runs);
    for (int k = 0; k < kLists; ++k)
        ListScroll::printTally(names[k], tallies[k]);
    ListScroll::printChangeTally("\"Select All\" + frame", selectAll);
    ListScroll::printFooter(tallies[0].renderer, step, loadBefore);
    return 0;
}
