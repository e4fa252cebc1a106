// Times the platform layer's file operations beside the tools that do the
// same job: removing a tree against `rm -rf` and std::filesystem::remove_all,
// moving files to the Trash against `gio trash`, reading Info.plist files,
// and the formatters against QString::asprintf. Works in a temporary folder
// (and temporary data folders for the Trash); touches nothing else.
//
// Usage: bench_platform [Trash rounds (default 5)] [--compare-trasher PATH]
//   --compare-trasher  adds another build's bench_trasher (say, of an older
//                      commit) as a side of the Trash comparison

#include "ChildRun.h"
#include "InterleavedRuns.h"
#include "LoadAverage.h"
#include "Median.h"

#include "Platform/Bundle.h"
#include "Platform/FileRemoval.h"
#include "Platform/Format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A tree of `folders` folders with `perFolder` small files each, plus a link
// out of the tree in every folder.
void makeTree(const QString &root, int folders, int perFolder, const QString &outside)
{
    for (int d = 0; d < folders; ++d) {
        const QString dir = QStringLiteral("%1/d%2/sub").arg(root).arg(d);
        QDir().mkpath(dir);
        for (int f = 0; f < perFolder; ++f) {
            QFile file(QStringLiteral("%1/f%2.dat").arg(dir).arg(f));
            file.open(QIODevice::WriteOnly);
            file.write("x");
        }
        QFile::link(outside, dir + QStringLiteral("/escape"));
    }
}

void row(const char *what, double total, int items)
{
    std::printf("%-46s %9.1f ms  %8.2f us/item\n", what, total * 1e3, total * 1e6 / items);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int trashRounds = 5;
    QString compareTrasher;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--compare-trasher") == 0 && i + 1 < argc)
            compareTrasher = QFile::decodeName(argv[++i]);
        else
            trashRounds = std::max(1, std::atoi(argv[i]));
    }
    const std::string loadBefore = loadAverage();
    QTemporaryDir work;
    const QString outside = work.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    QFile guard(outside + QStringLiteral("/keep"));
    guard.open(QIODevice::WriteOnly);
    guard.close();

    constexpr int kFolders = 200, kPerFolder = 100;
    const int items = kFolders * (kPerFolder + 3);
    std::printf("removal of a tree of %d entries (%d folders, %d files, a link out of each folder)\n", items,
                kFolders * 2, kFolders * kPerFolder);
    // Three rounds, each tool going first once: the first removal after
    // making the trees pays for flushing them.
    const char *names[] = {"FileRemoval::removePath", "rm -rf (peer)", "std::filesystem::remove_all (peer)"};
    const std::function<void(const QString &)> removers[] = {
        [](const QString &p) { FileRemoval::removePath(p, nullptr); },
        [](const QString &p) { QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), p}); },
        [](const QString &p) { std::filesystem::remove_all(p.toStdString()); },
    };
    std::vector<double> times[3];
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 3; ++k)
            makeTree(work.filePath(QStringLiteral("t%1").arg(k)), kFolders, kPerFolder, outside);
        ::sync();
        for (int j = 0; j < 3; ++j) {
            const int k = (round + j) % 3;
            times[k].push_back(seconds([&] { removers[k](work.filePath(QStringLiteral("t%1").arg(k))); }));
        }
    }
    for (int k = 0; k < 3; ++k)
        row(qPrintable(QStringLiteral("%1 (median of 3)").arg(QLatin1String(names[k]))), median(times[k]), items);
    if (!QFile::exists(outside + QStringLiteral("/keep")))
        std::printf("!! a removal followed a link out of its tree\n");

    // Each side moves its own copy of the same files into its own empty
    // Trash (a fresh data folder each round), the side going first turning
    // each round: a shared Trash would leave the second side more name
    // clashes to walk. Every side is one process for all the files, started
    // and timed alike (ChildRun): ours moves them as one batch, as a clean, an
    // uninstall or a deletion does. Two sets of files, in the same rounds:
    // names that clash (most moves walk the numbered names) and names that
    // do not (each move takes its own name at once).
    constexpr int kTrashFiles = 2000;
    struct TrashSet
    {
        const char *what;
        bool distinct;
    };
    const TrashSet trashSets[] = {
        {"clashing names (20 folders of the same 100 names)", false},
        {"distinct names", true},
    };
    constexpr size_t kSets = sizeof trashSets / sizeof trashSets[0];
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    struct Side
    {
        QString name;
        std::vector<std::string> command; // the files are appended
        RunTimes times[kSets];
        RunTimes empty[kSets]; // the same process given no file, beside each run
        int left = 0;
    };
    std::vector<Side> sides;
    sides.push_back(
        {QStringLiteral("TrashBatch::move (bench_trasher)"),
         {QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_trasher")).toStdString()},
         {},
         {},
         0});
    if (!compareTrasher.isEmpty())
        sides.push_back({QStringLiteral("compared (--compare-trasher)"), {compareTrasher.toStdString()}, {}, {}, 0});
    if (!gio.isEmpty())
        sides.push_back({QStringLiteral("gio trash (peer)"), {gio.toStdString(), "trash"}, {}, {}, 0});
    std::printf("\nmoving %d files to an empty Trash, each side one process for all the files\n", kTrashFiles);
    if (!compareTrasher.isEmpty())
        std::printf("compared: %s\n", qPrintable(compareTrasher));
    const auto makeSet = [&](const QString &set, bool distinct) {
        std::vector<std::string> files;
        for (int i = 0; i < kTrashFiles; ++i) {
            // 20 folders of 100 files each; their names the same in every
            // folder, or every name its own.
            const QString dir = work.filePath(QStringLiteral("%1/%2").arg(set).arg(i / 100));
            QDir().mkpath(dir);
            const QString path = distinct ? QStringLiteral("%1/own name %2.txt").arg(dir).arg(i)
                                          : QStringLiteral("%1/same name %2.txt").arg(dir).arg(i % 100);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("t");
            files.push_back(QFile::encodeName(path).toStdString());
        }
        return files;
    };
    const auto record = [](RunTimes &times, const std::optional<ChildRun> &run) {
        times.cpuSeconds.push_back(run ? run->cpuSeconds : std::nan(""));
        times.wallSeconds.push_back(run ? run->wallSeconds : std::nan(""));
        times.peakMiB.push_back(run ? run->peakMiB : std::nan(""));
        times.failed += run ? 0 : 1;
    };
    const QString saved = qEnvironmentVariable("XDG_DATA_HOME");
    for (int round = 0; round < trashRounds; ++round) {
        for (size_t t = 0; t < kSets; ++t) {
            std::vector<std::vector<std::string>> sets;
            for (size_t k = 0; k < sides.size(); ++k)
                sets.push_back(makeSet(QStringLiteral("set%1-%2-%3").arg(round).arg(t).arg(k), trashSets[t].distinct));
            ::sync();
            for (size_t j = 0; j < sides.size(); ++j) {
                const size_t k = (size_t(round) + j) % sides.size();
                Side &side = sides[k];
                qputenv("XDG_DATA_HOME",
                        QFile::encodeName(work.filePath(QStringLiteral("data%1-%2-%3").arg(round).arg(t).arg(k))));
                std::vector<std::string> command = side.command;
                command.insert(command.end(), sets[k].begin(), sets[k].end());
                record(side.times[t], runChild(command));
                for (const std::string &path : sets[k])
                    side.left += QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path))) ? 1 : 0;
                // The process alone, beside its work (gio given no file fails: it has no floor).
                if (side.command.size() == 1)
                    record(side.empty[t], runChild(side.command));
            }
        }
    }
    if (saved.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", QFile::encodeName(saved));
    // One side's time over another's in the same round, the median of those:
    // pairs close in time, so a slow stretch of the machine counts on both
    // sides of each ratio.
    const auto medianRatio = [](const std::vector<double> &ours, const std::vector<double> &theirs,
                                const std::vector<double> &oursFloor = {},
                                const std::vector<double> &theirsFloor = {}) {
        std::vector<double> r;
        for (size_t i = 0; i < ours.size() && i < theirs.size(); ++i) {
            const double a = ours[i] - (oursFloor.empty() ? 0.0 : oursFloor[i]);
            const double b = theirs[i] - (theirsFloor.empty() ? 0.0 : theirsFloor[i]);
            if (!std::isnan(a) && !std::isnan(b) && b > 0)
                r.push_back(a / b);
        }
        return median(r);
    };
    for (size_t t = 0; t < kSets; ++t) {
        std::printf("%s\n", trashSets[t].what);
        std::printf("  %-58s %8s %8s %8s %8s\n", "median of the rounds, ms", "wall", "cpu", "wall-0", "cpu-0");
        for (const Side &side : sides) {
            std::printf("  %-58s %8.1f %8.1f", qPrintable(side.name), side.times[t].medianWall() * 1e3,
                        side.times[t].medianCpu() * 1e3);
            if (side.empty[t].anyRan())
                std::printf(" %8.1f %8.1f", side.times[t].medianWallLess(side.empty[t]) * 1e3,
                            side.times[t].medianCpuLess(side.empty[t]) * 1e3);
            std::printf("%s\n", side.times[t].failed ? "  (some runs failed)" : "");
        }
        const Side &ours = sides.front();
        for (size_t k = 1; k < sides.size(); ++k) {
            const Side &other = sides[k];
            std::printf("  ours / %s: wall %.2f, cpu %.2f", qPrintable(other.name),
                        medianRatio(ours.times[t].wallSeconds, other.times[t].wallSeconds),
                        medianRatio(ours.times[t].cpuSeconds, other.times[t].cpuSeconds));
            if (ours.empty[t].anyRan() && other.empty[t].anyRan())
                std::printf("; less each one's empty run: wall %.2f, cpu %.2f",
                            medianRatio(ours.times[t].wallSeconds, other.times[t].wallSeconds,
                                        ours.empty[t].wallSeconds, other.empty[t].wallSeconds),
                            medianRatio(ours.times[t].cpuSeconds, other.times[t].cpuSeconds, ours.empty[t].cpuSeconds,
                                        other.empty[t].cpuSeconds));
            std::printf("\n");
        }
    }
    if (gio.isEmpty())
        std::printf("gio trash (peer): gio is not installed\n");
    for (const Side &side : sides) {
        if (side.left > 0)
            std::printf("!! files left behind by %s: %d\n", qPrintable(side.name), side.left);
    }

    std::printf("\nreading Info.plist (fixtures of the tests)\n");
    QString fixtures = qEnvironmentVariable("TIDEWISP_FIXTURES");
    if (fixtures.isEmpty())
        fixtures = QStringLiteral(TIDEWISP_BENCH_FIXTURES);
    fixtures += QStringLiteral("/bundles/");
    for (const char *name : {"XmlNotes.app", "BinaryNotes.app"}) {
        const QString path = fixtures + QLatin1String(name);
        if (!Bundle::open(path)) {
            std::printf("cannot open %s (set TIDEWISP_FIXTURES to the tests' fixtures)\n", qPrintable(path));
            continue;
        }
        int found = 0;
        const double t = seconds([&] {
            for (int i = 0; i < 2000; ++i)
                found += Bundle::open(path)->identifier().isEmpty() ? 0 : 1;
        });
        row(qPrintable(QStringLiteral("Bundle::open + identifier (%1)").arg(QLatin1String(name))), t, 2000);
    }

    std::printf("\nformatting\n");
    qint64 sink = 0;
    row("Format::byteCount", seconds([&] {
            for (int i = 0; i < 200000; ++i)
                sink += Format::byteCount(qint64(i) * 7919 * 1013).size();
        }), 200000);
    row("Format::printf(\"%.1f GB\")", seconds([&] {
            for (int i = 0; i < 200000; ++i)
                sink += Format::printf("%.1f GB", i * 0.37).size();
        }), 200000);
    row("QString::asprintf(\"%.1f GB\") (peer; rounds ties up)", seconds([&] {
            for (int i = 0; i < 200000; ++i)
                sink += QString::asprintf("%.1f GB", i * 0.37).size();
        }), 200000);

    std::printf("\nremoval: each tool removed its own copy of the tree, the order turned each round, timed from\n"
                "call to return (rm -rf as a whole process through QProcess). Trash: every side ran one\n"
                "process for all the files (fork and exec, timed from start to reap; cpu is the child's user\n"
                "and system time): ours moved them as one TrashBatch (bench_trasher), --compare-trasher ran\n"
                "another build's bench_trasher, the peer ran gio trash; each side moved its own copy of the\n"
                "files into its own empty Trash (a fresh XDG_DATA_HOME per side, set and round), the side\n"
                "going first turning each round, both sets of files (clashing and distinct names) in every\n"
                "round, medians of %d rounds; \"-0\" is less the same process given no file, and the ratios\n"
                "are medians of the per-round ratios. Info.plist and formatting: loops\n"
                "in this process, wall time.\n",
                trashRounds);
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(), loadAverage().c_str());
    return sink == 42 ? 1 : 0;
}
