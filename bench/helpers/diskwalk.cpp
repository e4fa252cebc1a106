// Our side of the Disk Analyzer walk comparison: one walk in a process of its
// own, linking the engine only, so that it is started, drained, timed and
// measured exactly as `du -s` and gdu beside it are.
//
//     bench_diskwalk walk ROOT [workers]   the folder-size walk alone
//     bench_diskwalk scan ROOT             the walk, the folder tree and its
//                                          flat index: all a scan builds
//                                          before its results show
//     bench_diskwalk select-all ROOT       the scan, then Select All with its
//                                          selected size timed in the process
//
// Prints "<files> <folders> <root bytes>" (select-all: "<ms> <ids> <bytes>").

#include "Services/DiskAnalyzer/DiskDeepScan.h"
#include "Services/DiskAnalyzer/DiskItemIndex.h"
#include "Services/DiskAnalyzer/DiskSelection.h"
#include "Services/DiskAnalyzer/DiskTree.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: bench_diskwalk walk ROOT [workers] | scan ROOT | select-all ROOT\n");
    return 2;
}

struct Scanned
{
    std::shared_ptr<const DiskTree> tree;
    DiskItemIndex index;
    qint64 files = 0;
};

// What the view model does on the pool for one scan.
Scanned scan(const QByteArray &root)
{
    Scanned out;
    DiskDeepScan::Outcome walked = DiskDeepScan::performDeepScan(root, {});
    out.files = walked.files;
    auto result = std::make_shared<const ScanResult>(std::move(walked.result));
    out.tree = std::make_shared<const DiskTree>(std::move(result), root);
    out.index.flattenAllItems(out.tree->rootItems());
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();
    const char *mode = argv[1];
    const QByteArray root(argv[2]);
    if (std::strcmp(mode, "walk") == 0) {
        DiskDeepScan::Options options;
        options.threads = argc > 3 ? std::atoi(argv[3]) : 0;
        const DiskDeepScan::Outcome out = DiskDeepScan::performDeepScan(root, options);
        std::printf("%lld %u %lld\n", static_cast<long long>(out.files), out.result.folderCount(),
                    static_cast<long long>(out.result.dirSize(root).value_or(0)));
        return 0;
    }
    if (std::strcmp(mode, "scan") == 0) {
        const Scanned s = scan(root);
        std::printf("%lld %lld %lld\n", static_cast<long long>(s.files), static_cast<long long>(s.index.size()),
                    static_cast<long long>(s.tree->scanResult()->dirSize(root).value_or(0)));
        return 0;
    }
    if (std::strcmp(mode, "select-all") == 0) {
        const Scanned s = scan(root);
        DiskSelection selection(s.index);
        const auto start = std::chrono::steady_clock::now();
        selection.selectAll();
        const qint64 total = selection.totalSelectedSize();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%.2f %lld %lld\n", ms, static_cast<long long>(selection.count()), static_cast<long long>(total));
        return 0;
    }
    return usage();
}
