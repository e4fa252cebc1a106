// Times the platform layer's file operations beside the tools that do the
// same job: removing a tree against `rm -rf` and std::filesystem::remove_all,
// moving files to the Trash against `gio trash`, reading Info.plist files,
// and the formatters against QString::asprintf. Works in a temporary folder
// (and temporary data folders for the Trash); touches nothing else.
//
// Usage: bench_platform [Trash rounds (default 5)]

#include "LoadAverage.h"
#include "Median.h"

#include "Platform/Bundle.h"
#include "Platform/FileRemoval.h"
#include "Platform/Format.h"
#include "Platform/Trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
    // Trash (a fresh data folder each round), the order turning each round:
    // a shared Trash would leave the second side more name clashes to walk.
    constexpr int kTrashFiles = 2000;
    const int trashRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    std::printf("\nmoving %d files to an empty Trash (one call per file for us; one gio process for all)\n",
                kTrashFiles);
    const auto makeSet = [&](const QString &set) {
        QStringList files;
        for (int i = 0; i < kTrashFiles; ++i) {
            // 20 folders holding the same 100 names: most moves meet a clash.
            const QString dir = work.filePath(QStringLiteral("%1/%2").arg(set).arg(i / 100));
            QDir().mkpath(dir);
            const QString path = QStringLiteral("%1/same name %2.txt").arg(dir).arg(i % 100);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("t");
            files << path;
        }
        return files;
    };
    const QString saved = qEnvironmentVariable("XDG_DATA_HOME");
    std::vector<double> oursTimes, gioTimes;
    int oursLeft = 0, gioLeft = 0;
    for (int round = 0; round < trashRounds; ++round) {
        const QStringList ours = makeSet(QStringLiteral("ours%1").arg(round));
        const QStringList theirs = makeSet(QStringLiteral("gio%1").arg(round));
        ::sync();
        const auto runOurs = [&] {
            qputenv("XDG_DATA_HOME", QFile::encodeName(work.filePath(QStringLiteral("data-ours%1").arg(round))));
            oursTimes.push_back(seconds([&] {
                for (const QString &path : ours)
                    Trash::moveToTrash(path);
            }));
            for (const QString &path : ours)
                oursLeft += QFileInfo::exists(path) ? 1 : 0;
        };
        const auto runGio = [&] {
            if (gio.isEmpty())
                return;
            qputenv("XDG_DATA_HOME", QFile::encodeName(work.filePath(QStringLiteral("data-gio%1").arg(round))));
            QStringList args{QStringLiteral("trash")};
            args << theirs;
            gioTimes.push_back(seconds([&] { QProcess::execute(gio, args); }));
            for (const QString &path : theirs)
                gioLeft += QFileInfo::exists(path) ? 1 : 0;
        };
        if (round % 2 == 0) {
            runOurs();
            runGio();
        } else {
            runGio();
            runOurs();
        }
    }
    if (saved.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", QFile::encodeName(saved));
    row(qPrintable(QStringLiteral("Trash::moveToTrash (median of %1)").arg(oursTimes.size())), median(oursTimes),
        kTrashFiles);
    if (!gioTimes.empty())
        row(qPrintable(QStringLiteral("gio trash (peer, one process; median of %1)").arg(gioTimes.size())),
            median(gioTimes), kTrashFiles);
    else
        std::printf("gio trash (peer): gio is not installed\n");
    if (oursLeft + gioLeft > 0)
        std::printf("!! files left behind: %d by us, %d by gio\n", oursLeft, gioLeft);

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
                "call to return (rm -rf as a whole process through QProcess). Trash: ours called\n"
                "Trash::moveToTrash once per file in this process, the peer ran one gio trash process for all\n"
                "the files (timed from start to exit); each side moved its own copy of the files into its own\n"
                "empty Trash (a fresh XDG_DATA_HOME per side and round), the side going first alternating,\n"
                "medians of %d rounds. Info.plist and formatting: loops in this process, wall time.\n",
                trashRounds);
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(), loadAverage().c_str());
    return sink == 42 ? 1 : 0;
}
