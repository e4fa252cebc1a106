// Our side of the process comparisons: one reading of the engine in a process
// of its own, printed as text, so that it can be started, drained and timed
// exactly as the peer tool beside it is. `none` starts and ends with nothing
// read: the floor every other mode stands on.
//
//     bench_sampler none | monitor-pass | meminfo | processes | top-apps [count]

#include "../MonitorPass.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: bench_sampler none | monitor-pass | meminfo | processes | top-apps [count]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return usage();
    const char *mode = argv[1];
    if (std::strcmp(mode, "none") == 0)
        return 0;
    if (std::strcmp(mode, "monitor-pass") == 0) {
        const std::string text = monitorPass(SystemInfoService::shared());
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (std::strcmp(mode, "meminfo") == 0) {
        // The figures `free -b` prints on its memory line.
        const MemoryInfo m = RamBoosterService::getMemoryInfo();
        std::printf("%15s %11s %11s %11s %11s\n", "total", "used", "free", "inactive", "available");
        std::printf("Mem: %11llu %11llu %11llu %11llu %11llu\n", (unsigned long long)m.totalBytes,
                    (unsigned long long)m.usedBytes(), (unsigned long long)m.freeBytes,
                    (unsigned long long)m.inactiveBytes, (unsigned long long)m.availableBytes());
        return 0;
    }
    if (std::strcmp(mode, "processes") == 0) {
        // The columns of `ps -eo pid,rss,vsz,nlwp,comm,exe`, in KiB as ps has them.
        std::printf("%7s %8s %9s %4s %-15s %s\n", "PID", "RSS", "VSZ", "NLWP", "COMMAND", "EXE");
        for (const RawProcessInfo &p : RamBoosterService::getAllProcesses())
            std::printf("%7d %8llu %9llu %4d %-15s %s\n", p.pid, (unsigned long long)(p.rss / 1024),
                        (unsigned long long)(p.virtualSize / 1024), p.threads, p.name.toUtf8().constData(),
                        p.path.isEmpty() ? "-" : p.path.toUtf8().constData());
        return 0;
    }
    if (std::strcmp(mode, "top-apps") == 0) {
        const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
        for (const AppMemoryInfo &a : RamBoosterService::getTopApps(count))
            std::printf("%-28s %12llu %4d\n", a.name.toUtf8().constData(), (unsigned long long)a.totalRSS,
                        a.processCount);
        return 0;
    }
    return usage();
}
