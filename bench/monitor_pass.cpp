// Processor time of one Monitor sampling pass on this machine, beside the
// processor time of one `ps -eo pid,rss,nlwp,comm` run, measured in the same
// run. A pass every 2 s should cost no more than that ps run, and below 1 %
// of one core.
//
// Usage: bench_monitor_pass [passes (default 200)] [ps runs (default 50)]

#include "Services/RamBoosterService.h"
#include "Services/SystemInfoService.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double processCpuSeconds()
{
    struct timespec t = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    struct timespec t = {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Everything the Monitor's two-second pass asks of the services, in its order.
void monitorPass(SystemInfoService &s, volatile qint64 &sink)
{
    const auto cpu = s.getCPUUsageDelta();
    const MemoryInfo memory = RamBoosterService::getMemoryInfo();
    const auto temperature = s.getTemperature();
    const auto fan = s.getFanSpeed();
    const auto top = s.getTopProcesses(10);
    const int threads = s.getThreadCount();
    const auto net = s.getNetworkStats();
    const auto interfaces = s.getNetworkInterfaces();
    const auto storage = s.getStorageInfo();
    const auto categories = s.getStorageCategories(storage.used);
    const auto battery = s.getBatteryInfo();
    const QString uptime = s.getUptime();
    sink = sink + qint64(cpu.total) + qint64(memory.totalBytes) + qint64(temperature.value_or(0)) + fan.value_or(0)
           + top.size() + threads + qint64(net.totalDownload) + interfaces.size() + categories.apps
           + qint64(battery.level) + uptime.size();
}

// One ps run; returns its processor time (user + system) in seconds, or a
// negative number when it could not run.
double psRun()
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, STDOUT_FILENO);
        ::execlp("ps", "ps", "-eo", "pid,rss,nlwp,comm", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 + double(usage.ru_stime.tv_sec)
           + double(usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int psRuns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;

    SystemInfoService &service = SystemInfoService::shared();
    volatile qint64 sink = 0;

    // The categories come from the cache in a Monitor pass except once per
    // 300 s: fill it first, and warm the caches of the kernel's files.
    const double walkStart = wallSeconds();
    service.getStorageCategories(service.getStorageInfo().used);
    const double walk = wallSeconds() - walkStart;
    for (int i = 0; i < 5; ++i)
        monitorPass(service, sink);

    int processes = service.getTopProcesses(1 << 30).size();

    const double cpu0 = processCpuSeconds();
    const double wall0 = wallSeconds();
    for (int i = 0; i < passes; ++i)
        monitorPass(service, sink);
    const double passCpu = (processCpuSeconds() - cpu0) / passes;
    const double passWall = (wallSeconds() - wall0) / passes;

    double psCpu = 0;
    int psOk = 0;
    const double psWall0 = wallSeconds();
    for (int i = 0; i < psRuns; ++i) {
        const double t = psRun();
        if (t >= 0) {
            psCpu += t;
            ++psOk;
        }
    }
    const double psWall = (wallSeconds() - psWall0) / psRuns;

    std::printf("processes listed: %d, category walk (once, wall): %.3f s\n", processes, walk);
    std::printf("monitor pass:  %.3f ms CPU, %.3f ms wall (mean of %d)\n", passCpu * 1e3, passWall * 1e3, passes);
    if (psOk == 0) {
        std::printf("ps -eo pid,rss,nlwp,comm: could not run\n");
        return 1;
    }
    psCpu /= psOk;
    std::printf("ps -eo pid,rss,nlwp,comm: %.3f ms CPU, %.3f ms wall (mean of %d)\n", psCpu * 1e3, psWall * 1e3, psOk);
    // Where a pass goes, reading by reading.
    struct Part
    {
        const char *name;
        std::function<void()> run;
    };
    const Part parts[] = {
        {"processor", [&] { service.getCPUUsageDelta(); }},
        {"memory", [&] { RamBoosterService::getMemoryInfo(); }},
        {"sensors", [&] { service.getTemperature(); service.getFanSpeed(); }},
        {"top processes", [&] { service.getTopProcesses(10); }},
        {"thread count", [&] { service.getThreadCount(); }},
        {"network", [&] { service.getNetworkStats(); service.getNetworkInterfaces(); }},
        {"storage", [&] { service.getStorageCategories(service.getStorageInfo().used); }},
        {"battery, uptime", [&] { service.getBatteryInfo(); service.getUptime(); }},
    };
    for (const Part &part : parts) {
        const double start = processCpuSeconds();
        for (int i = 0; i < passes; ++i)
            part.run();
        std::printf("  %-16s %.3f ms CPU\n", part.name, (processCpuSeconds() - start) / passes * 1e3);
    }
    std::printf("pass / ps CPU ratio: %.2f\n", passCpu / psCpu);
    std::printf("sampling every 2 s: %.3f %% of one core\n", passCpu / 2.0 * 100.0);
    return 0;
}
