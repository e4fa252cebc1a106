// Processor time of one Monitor sampling pass beside one run of
// `ps -U <uid> -o pid,rss,nlwp,comm` (this user's processes, the set the
// Monitor lists), both timed the same way in one run: each side
// is a process of its own (our pass in bench_sampler), started, drained and
// reaped alike, and each is shown whole and less its own empty run (the
// same program doing nothing), so that neither side's start-up is counted
// for one and not the other. A pass every 2 s should cost no more than that
// ps run, and below 1 % of one core; the share of a core comes from the
// steady pass inside one process, which is what the Monitor pays.
//
// Usage: bench_monitor_pass [rounds (default 30)] [steady passes (default 200)]

#include "InterleavedRuns.h"
#include "LoadAverage.h"
#include "Median.h"
#include "MonitorPass.h"

#include "Platform/ProcessList.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

double processCpuSeconds()
{
    struct timespec t = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The median processor time of `runs` calls of `work`, each timed alone.
double medianCpu(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const double start = processCpuSeconds();
        work();
        times.push_back(processCpuSeconds() - start);
    }
    return median(times);
}

void row(const char *what, double cpu, double wall)
{
    std::printf("  %-46s %8.3f ms CPU  %8.3f ms wall\n", what, cpu * 1e3, wall * 1e3);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const std::string sampler = QCoreApplication::applicationDirPath().toStdString() + "/bench_sampler";
    if (!QFileInfo(QString::fromStdString(sampler)).isExecutable()) {
        std::printf("%s is missing: build the bench_sampler target\n", sampler.c_str());
        return 1;
    }
    const std::string loadBefore = loadAverage();
    const std::string uid = std::to_string(ProcessList::currentUserId());

    // Whole processes, each side beside its own empty run.
    const std::vector<std::vector<std::string>> commands = {
        {sampler, "monitor-pass"},
        {"ps", "-U", uid, "-o", "pid,rss,nlwp,comm"},
        {sampler, "none"},
        {"ps", "--version"},
    };
    const std::vector<RunTimes> t = runInterleaved(commands, rounds);
    for (size_t k = 0; k < commands.size(); ++k) {
        if (!t[k].anyRan()) {
            std::printf("%s %s: could not run\n", commands[k][0].c_str(), commands[k][1].c_str());
            return 1;
        }
    }
    const RunTimes &ours = t[0], &ps = t[1], &oursEmpty = t[2], &psEmpty = t[3];
    std::printf("as processes (medians of %d rounds, the order turned each round)\n", rounds);
    row("ours: bench_sampler monitor-pass", ours.medianCpu(), ours.medianWall());
    row("peer: ps -U <uid> -o pid,rss,nlwp,comm", ps.medianCpu(), ps.medianWall());
    row("ours, empty run: bench_sampler none", oursEmpty.medianCpu(), oursEmpty.medianWall());
    row("peer, empty run: ps --version", psEmpty.medianCpu(), psEmpty.medianWall());
    const double oursNet = ours.medianCpuLess(oursEmpty);
    const double psNet = ps.medianCpuLess(psEmpty);
    row("ours less its empty run (same round)", oursNet, ours.medianWallLess(oursEmpty));
    row("peer less its empty run (same round)", psNet, ps.medianWallLess(psEmpty));

    // The steady pass inside one process, as the Monitor's timer runs it:
    // the categories come from the cache except once per 300 s, so fill it
    // first, and warm the caches of the kernel's files.
    SystemInfoService &service = SystemInfoService::shared();
    const int processes = int(service.getTopProcesses(1 << 30).size());
    size_t sink = 0;
    for (int i = 0; i < 5; ++i)
        sink += monitorPass(service).size();
    const double steady = medianCpu(passes, [&] { sink += monitorPass(service).size(); });
    std::printf("\nthe steady pass in one process (%d processes listed; median of %d passes, each timed alone)\n",
                processes, passes);
    std::printf("  %-46s %8.3f ms CPU\n", "whole pass", steady * 1e3);
    // Where a pass goes, reading by reading.
    struct Reading
    {
        const char *name;
        std::function<void()> run;
    };
    const Reading readings[] = {
        {"processor", [&] { service.getCPUUsageDelta(); }},
        {"memory", [&] { RamBoosterService::getMemoryInfo(); }},
        {"sensors", [&] { service.getTemperature(); service.getFanSpeed(); }},
        {"top processes", [&] { service.getTopProcesses(10); }},
        {"thread count", [&] { service.getThreadCount(); }},
        {"network", [&] { service.getNetwork(); }},
        {"storage", [&] { service.getStorageCategories(service.getStorageInfo().used); }},
        {"battery, uptime", [&] { service.getBatteryInfo(); service.getUptime(); }},
    };
    for (const Reading &reading : readings)
        std::printf("    %-44s %8.3f ms CPU\n", reading.name, medianCpu(passes, reading.run) * 1e3);

    std::printf("\nours ran one Monitor pass (its first in the process, which also walks the three storage\n"
                "category folders) in bench_sampler; the peer ran ps -U %s -o pid,rss,nlwp,comm. Both were started\n"
                "by fork and exec (no shell), their output drained through a pipe, their CPU (user + system,\n"
                "every thread) taken from wait4 and their wall time from fork to reap; empty runs are\n"
                "bench_sampler none and ps --version, subtracted round by round. Medians of %d rounds.\n",
                uid.c_str(), rounds);
    std::printf("pass / ps CPU, whole processes:            %.2f\n", ours.medianCpu() / ps.medianCpu());
    if (oursNet > 0 && psNet > 0)
        std::printf("pass / ps CPU, each less its empty run:    %.2f\n", oursNet / psNet);
    else
        std::printf("pass / ps CPU, each less its empty run:    within the noise of the empty runs\n");
    std::printf("sampling every 2 s (steady pass in one process, CPU clock of the process): %.3f %% of one core\n",
                steady / 2.0 * 100.0);
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(), loadAverage().c_str());
    return sink == 1 ? 1 : 0;
}
