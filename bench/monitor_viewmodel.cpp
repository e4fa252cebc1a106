// One whole Monitor pass through SystemMonitorViewModel (update() until all
// eight groups have published on the main thread) beside one run of
// `ps -U <uid> -o pid,rss,nlwp,comm` (this user's processes, the set the
// Monitor lists), both timed the same way in one run: each side is a process
// of its own (ours in bench_sampler), started, drained and reaped alike.
//
// Four comparisons:
// - whole processes: one view-model pass (its first in the process, which
//   also walks the three storage category folders) against ps, with the bare
//   service pass (bench_sampler monitor-pass) in the same rounds to show what
//   the view model adds;
// - the category cache warm: two view-model passes less one (the first fills
//   the cache) against ps less `ps --version`, each difference taken round by
//   round, so that each side's start-up is left out alike;
// - steady, as the page runs for minutes: 1 + K passes less one, divided by
//   K, against the same ps figure (ps has no steady state: each look at the
//   processes is a run of its own);
// - inside one process, cache warm: the view-model pass against the bare
//   service pass, median processor time (all threads) of passes timed alone.
//
// The peer runs twice: `ps -U <uid>` lists the set the Monitor lists, and
// `ps -e` every process.
//
// Usage: bench_monitor_viewmodel [rounds (default 30)] [steady passes (default 200)]

#include "InterleavedRuns.h"
#include "LoadAverage.h"
#include "Median.h"
#include "MonitorPass.h"
#include "MonitorViewModelPass.h"

#include "Platform/ProcessList.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

double processCpuSeconds()
{
    struct timespec t = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void row(const char *what, double cpu, double wall)
{
    std::printf("  %-50s %8.3f ms CPU  %8.3f ms wall\n", what, cpu * 1e3, wall * 1e3);
}

void ratio(const char *what, double ours, double peer)
{
    if (ours > 0 && peer > 0)
        std::printf("%-58s %.2f\n", what, ours / peer);
    else
        std::printf("%-58s within the noise of the empty runs\n", what);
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

    constexpr int kSteadyPasses = 20;
    const std::vector<std::vector<std::string>> commands = {
        {sampler, "monitor-viewmodel", "1"},
        {sampler, "monitor-viewmodel", "2"},
        {sampler, "monitor-pass"},
        {"ps", "-U", uid, "-o", "pid,rss,nlwp,comm"},
        {sampler, "none"},
        {"ps", "--version"},
        {sampler, "monitor-viewmodel", std::to_string(1 + kSteadyPasses)},
        {"ps", "-eo", "pid,rss,nlwp,comm"},
    };
    // One untimed round first, so that neither side meets cold kernel caches.
    runInterleaved(commands, 1);
    const std::vector<RunTimes> t = runInterleaved(commands, rounds);
    for (size_t k = 0; k < commands.size(); ++k) {
        if (!t[k].anyRan()) {
            std::printf("%s %s: could not run\n", commands[k][0].c_str(), commands[k][1].c_str());
            return 1;
        }
    }
    const RunTimes &vm1 = t[0], &vm2 = t[1], &service = t[2], &ps = t[3], &oursEmpty = t[4], &psEmpty = t[5],
                   &vmSteady = t[6], &psAll = t[7];
    std::printf("as processes (medians of %d rounds, the order turned each round)\n", rounds);
    row("ours: bench_sampler monitor-viewmodel 1", vm1.medianCpu(), vm1.medianWall());
    row("ours: bench_sampler monitor-viewmodel 2", vm2.medianCpu(), vm2.medianWall());
    row("service pass alone: bench_sampler monitor-pass", service.medianCpu(), service.medianWall());
    row("ours: bench_sampler monitor-viewmodel 21", vmSteady.medianCpu(), vmSteady.medianWall());
    row("peer: ps -U <uid> -o pid,rss,nlwp,comm", ps.medianCpu(), ps.medianWall());
    row("peer: ps -eo pid,rss,nlwp,comm", psAll.medianCpu(), psAll.medianWall());
    row("ours, empty run: bench_sampler none", oursEmpty.medianCpu(), oursEmpty.medianWall());
    row("peer, empty run: ps --version", psEmpty.medianCpu(), psEmpty.medianWall());
    const double warmPass = vm2.medianCpuLess(vm1);
    const double psNet = ps.medianCpuLess(psEmpty);
    row("ours, cache warm: 2 passes less 1 (same round)", warmPass, vm2.medianWallLess(vm1));
    const double steadyPass = vmSteady.medianCpuLess(vm1) / kSteadyPasses;
    const double psAllNet = psAll.medianCpuLess(psEmpty);
    row("ours, steady: (21 passes less 1) / 20 (same round)", steadyPass,
        vmSteady.medianWallLess(vm1) / kSteadyPasses);
    row("peer -U less its empty run (same round)", psNet, ps.medianWallLess(psEmpty));
    row("peer -e less its empty run (same round)", psAllNet, psAll.medianWallLess(psEmpty));

    // Inside one process, as the page's timer runs it: fill the category
    // cache and the kernel's caches first.
    SystemInfoService &shared = SystemInfoService::shared();
    SystemMonitorViewModel vm;
    size_t sink = 0;
    for (int i = 0; i < 5; ++i)
        sink += viewModelPass(vm).size() + monitorPass(shared).size();
    // Alternated pass by pass, so that a busy stretch of the machine falls on
    // both sides.
    std::vector<double> vmTimes, serviceTimes;
    for (int i = 0; i < passes; ++i) {
        double start = processCpuSeconds();
        sink += viewModelPass(vm).size();
        vmTimes.push_back(processCpuSeconds() - start);
        start = processCpuSeconds();
        sink += monitorPass(shared).size();
        serviceTimes.push_back(processCpuSeconds() - start);
    }
    const double steadyVm = median(vmTimes);
    const double steadyService = median(serviceTimes);
    std::printf("\ninside one process, category cache warm (median of %d passes each, alternated, each timed alone,\n"
                "CPU of every thread)\n",
                passes);
    std::printf("  %-50s %8.3f ms CPU\n", "view-model pass (update() to the eighth post)", steadyVm * 1e3);
    std::printf("  %-50s %8.3f ms CPU\n", "service pass alone (the same readings)", steadyService * 1e3);

    std::printf("\nours ran one Monitor pass through SystemMonitorViewModel in bench_sampler (monitor-viewmodel 1: the\n"
                "process's first pass, which also walks the three storage category folders; monitor-viewmodel 2: a\n"
                "second pass after it, with the category cache warm; monitor-viewmodel 21: twenty more); the peer ran\n"
                "ps -U %s -o pid,rss,nlwp,comm and ps -eo pid,rss,nlwp,comm.\n"
                "Every command was started by fork and exec (no shell), its output drained through a pipe, its CPU\n"
                "(user + system, every thread) taken from wait4 and its wall time from fork to reap; one untimed\n"
                "round first; differences taken round by round. Medians of %d rounds.\n",
                uid.c_str(), rounds);
    ratio("view-model pass / ps CPU, whole processes:", vm1.medianCpu(), ps.medianCpu());
    ratio("service pass / ps CPU, whole processes:", service.medianCpu(), ps.medianCpu());
    ratio("view-model pass, cache warm / ps -U, each less its floor:", warmPass, psNet);
    ratio("view-model pass, steady / ps -U less its floor:", steadyPass, psNet);
    ratio("view-model pass, cache warm / ps -e, each less its floor:", warmPass, psAllNet);
    ratio("view-model pass, steady / ps -e less its floor:", steadyPass, psAllNet);
    ratio("view-model pass / service pass, in one process:", steadyVm, steadyService);
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(), loadAverage().c_str());
    return sink == 1 ? 1 : 0;
}
