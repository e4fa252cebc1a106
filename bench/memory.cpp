// Times the memory service's readers beside the procps tools that read the
// same files: the meminfo snapshot against `free -b`, the process list and
// the application grouping against `ps`. Both sides run as processes of
// their own (ours in bench_sampler), started, drained and reaped alike, and
// each is shown whole and less its own empty run, so the comparison is of the
// reading and not of one side's start-up. Then the same readers inside one
// process, which is what the app pays each time it asks. With --free-up it
// also runs one real free-up (it claims up to 40 % of memory for a moment:
// not on a busy machine).
//
// Usage: bench_memory [rounds (default 30)] [--free-up]

#include "InterleavedRuns.h"
#include "LoadAverage.h"
#include "Median.h"

#include "Platform/ProcessList.h"
#include "Services/System/RamBoosterService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The median wall time of `runs` calls of `work`, each timed alone.
double medianWall(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return median(times);
}

void row(const char *what, const RunTimes &t)
{
    std::printf("  %-50s %9.0f us CPU  %9.0f us wall\n", what, t.medianCpu() * 1e6, t.medianWall() * 1e6);
}

void lessRow(const char *what, const RunTimes &t, const RunTimes &empty)
{
    std::printf("  %-50s %9.0f us CPU  %9.0f us wall\n", what, t.medianCpuLess(empty) * 1e6,
                t.medianWallLess(empty) * 1e6);
}

// "a / b" of two CPU figures, or a note when either is not above 0 (a
// reading lost in the noise of the empty runs it was taken from).
std::string ratio(double a, double b)
{
    if (a <= 0 || b <= 0)
        return "within the noise of the empty runs";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool freeUp = args.contains(QStringLiteral("--free-up"));
    int rounds = 30;
    for (const QString &a : args.mid(1))
        if (!a.startsWith(QLatin1String("--")))
            rounds = std::max(1, a.toInt());
    const std::string sampler = QCoreApplication::applicationDirPath().toStdString() + "/bench_sampler";
    if (!QFileInfo(QString::fromStdString(sampler)).isExecutable()) {
        std::printf("%s is missing: build the bench_sampler target\n", sampler.c_str());
        return 1;
    }
    const std::string loadBefore = loadAverage();

    const QString proc = QStringLiteral("/proc");
    const quint32 uid = ProcessList::currentUserId();
    std::printf("processes on this machine: %d, of this user: %d\n\n", int(ProcessList::list(proc, 0, std::nullopt).size()),
                int(ProcessList::list(proc, 0, uid).size()));
    // The peer lists the same set: this user's processes by real user id.
    const std::string psUser = std::to_string(uid);
    const char *psColumns = "pid,rss,vsz,nlwp,comm,exe";
    const std::vector<std::vector<std::string>> commands = {
        {sampler, "meminfo"},
        {"free", "-b"},
        {sampler, "processes"},
        {sampler, "top-apps", "12"},
        {"ps", "-U", psUser, "-o", psColumns},
        {sampler, "none"},
        {"free", "--version"},
        {"ps", "--version"},
    };
    const std::vector<RunTimes> t = runInterleaved(commands, rounds);
    for (size_t k = 0; k < commands.size(); ++k) {
        if (!t[k].anyRan()) {
            std::printf("%s %s: could not run\n", commands[k][0].c_str(), commands[k][1].c_str());
            return 1;
        }
    }
    const RunTimes &meminfo = t[0], &free = t[1], &list = t[2], &apps = t[3], &ps = t[4];
    const RunTimes &oursEmpty = t[5], &freeEmpty = t[6], &psEmpty = t[7];
    std::printf("as processes (medians of %d rounds, the order turned each round)\n", rounds);
    row("ours: bench_sampler meminfo", meminfo);
    row("peer: free -b", free);
    row("ours: bench_sampler processes", list);
    row("ours: bench_sampler top-apps 12", apps);
    row("peer: ps -U <uid> -o pid,rss,vsz,nlwp,comm,exe", ps);
    row("ours, empty run: bench_sampler none", oursEmpty);
    row("peer, empty run: free --version", freeEmpty);
    row("peer, empty run: ps --version", psEmpty);
    std::printf("less each side's empty run in the same round (median of the differences)\n");
    lessRow("ours: meminfo", meminfo, oursEmpty);
    lessRow("peer: free -b", free, freeEmpty);
    lessRow("ours: processes", list, oursEmpty);
    lessRow("ours: top-apps 12", apps, oursEmpty);
    lessRow("peer: ps -U <uid> -o pid,rss,vsz,nlwp,comm,exe", ps, psEmpty);

    std::printf("\nin one process, as the app asks (median wall time of each call)\n");
    std::printf("  %-50s %9.1f us\n", "getMemoryInfo()", medianWall(2000, [] { (void)RamBoosterService::getMemoryInfo(); }) * 1e6);
    std::printf("  %-50s %9.1f us\n", "getAllProcesses()", medianWall(200, [] { (void)RamBoosterService::getAllProcesses(); }) * 1e6);
    std::printf("  %-50s %9.1f us\n", "getTopApps(12)", medianWall(200, [] { (void)RamBoosterService::getTopApps(12); }) * 1e6);

    const QList<AppMemoryInfo> top = RamBoosterService::getTopApps(5);
    std::printf("\ntop applications:\n");
    for (const AppMemoryInfo &a : top)
        std::printf("  %-28s %8.1f MiB  %d process(es)  %s\n", a.name.toUtf8().constData(),
                    double(a.totalRSS) / (1024.0 * 1024.0), a.processCount, a.icon.toUtf8().constData());

    if (freeUp) {
        const MemoryInfo before = RamBoosterService::getMemoryInfo();
        const auto start = std::chrono::steady_clock::now();
        const quint64 gained = RamBoosterService::freeUpRAM();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("\nfreeUpRAM(): %.2f s, available %.1f MiB before, gained %.1f MiB\n", elapsed.count(),
                    double(before.availableBytes()) / (1024.0 * 1024.0), double(gained) / (1024.0 * 1024.0));
    }

    std::printf("\nours ran the engine's readers in bench_sampler (meminfo: getMemoryInfo; processes:\n"
                "getAllProcesses printed in ps's columns; top-apps 12: getTopApps(12)); the peers ran free -b and\n"
                "ps -U %s -o %s (this user's processes, as ours lists). Every side was\n"
                "started by fork and exec (no shell), its output drained through a pipe, its CPU (user + system)\n"
                "taken from wait4 and its wall time from fork to reap;\n"
                "empty runs are bench_sampler none, free --version and ps --version, subtracted round by round.\n"
                "Medians of %d rounds.\n",
                psUser.c_str(), psColumns, rounds);
    std::printf("meminfo / free CPU:      whole %s, less empty runs %s\n",
                ratio(meminfo.medianCpu(), free.medianCpu()).c_str(),
                ratio(meminfo.medianCpuLess(oursEmpty), free.medianCpuLess(freeEmpty)).c_str());
    std::printf("processes / ps CPU:      whole %s, less empty runs %s\n", ratio(list.medianCpu(), ps.medianCpu()).c_str(),
                ratio(list.medianCpuLess(oursEmpty), ps.medianCpuLess(psEmpty)).c_str());
    std::printf("top-apps 12 / ps CPU:    whole %s, less empty runs %s\n", ratio(apps.medianCpu(), ps.medianCpu()).c_str(),
                ratio(apps.medianCpuLess(oursEmpty), ps.medianCpuLess(psEmpty)).c_str());
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(), loadAverage().c_str());
    return 0;
}
