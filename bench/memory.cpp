// Times the memory service's readers beside the procps tools that read the
// same files: the meminfo snapshot against `free`, the process list and the
// application grouping against `ps`. With --free-up it also runs one real
// free-up (it claims up to 40 % of memory for a moment: not on a busy machine).

#include "Platform/ProcessList.h"
#include "Services/RamBoosterService.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

double secondsPerRun(int runs, const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / runs;
}

// Runs a command and drains its output, as a caller parsing it would.
void runTool(const char *command)
{
    FILE *pipe = ::popen(command, "r");
    if (!pipe)
        return;
    char buffer[65536];
    while (std::fread(buffer, 1, sizeof buffer, pipe) > 0) {
    }
    ::pclose(pipe);
}

void report(const char *what, double seconds)
{
    std::printf("%-44s %10.1f us\n", what, seconds * 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool freeUp = app.arguments().contains(QStringLiteral("--free-up"));

    const QString proc = QStringLiteral("/proc");
    const quint32 uid = ProcessList::currentUserId();
    std::printf("processes on this machine: %d, of this user: %d\n\n", int(ProcessList::list(proc, 0, std::nullopt).size()),
                int(ProcessList::list(proc, 0, uid).size()));
    // The peer lists the same set: this user's processes by real user id.
    const QByteArray ps = QByteArrayLiteral("ps -U ") + QByteArray::number(uid) + " -o pid,rss,vsz,nlwp,comm,exe";

    report("getMemoryInfo()", secondsPerRun(2000, [] { (void)RamBoosterService::getMemoryInfo(); }));
    report("free -b (peer)", secondsPerRun(50, [] { runTool("free -b"); }));
    report("getAllProcesses()", secondsPerRun(200, [] { (void)RamBoosterService::getAllProcesses(); }));
    report("getTopApps(12)", secondsPerRun(200, [] { (void)RamBoosterService::getTopApps(12); }));
    report("ps -U <uid> -o pid,rss,vsz,nlwp,comm,exe (peer)",
           secondsPerRun(50, [&] { runTool(ps.constData()); }));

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
    return 0;
}
