// The whole Large Files search beside a bare find over the same start points,
// both started as processes of their own the same way (fork and exec, output
// drained through a pipe, reaped), round after round in turn, pinned to the
// same cores (this process pins itself; its children inherit it). Our side is
// `bench_largefiles_searcher` (find with its pruning, the live reading, the
// attribute reads and the sort, in a process holding only the engine); the
// bare side is
// `find <start points> -type f -size +100M`. A third command shows what the
// eleven exclusions cost when find tests them on every entry as "-not -path".
//
// The tree: a home of 250,000 files, 10 % of them under hidden folders, .git
// and node_modules folders and ~/.local/share, plus 400 files above the
// threshold; then the same tree again with that hidden content removed.
// Prints the medians of wall and processor time (the child's, its own children
// included), the ratios to the bare find, and the load average.
//
//     bench_largefiles_search [--rounds 15] [--cores 0,1] [--dir /tmp]

#include "InterleavedRuns.h"
#include "LoadAverage.h"
#include "Median.h"

#include "Services/LargeFiles/LargeFileExclusions.h"
#include "Services/LargeFiles/LargeFileSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 MiB = LargeFileSearch::kMebibyte;
constexpr int kThresholdMiB = 100;

long g_files = 0;

void makeFile(const QString &path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(qPrintable(path));
        return;
    }
    if (size > 0 && ::ftruncate(fd, size) != 0)
        std::perror("ftruncate");
    ::close(fd);
    ++g_files;
}

// `groups` x `subfolders` folders of `files` small files under `base`.
void fillTree(const QString &base, int groups, int subfolders, int files)
{
    for (int g = 0; g < groups; ++g) {
        for (int s = 0; s < subfolders; ++s) {
            const QString folder = QStringLiteral("%1/group%2/sub%3").arg(base).arg(g).arg(s);
            QDir().mkpath(folder);
            for (int f = 0; f < files; ++f)
                makeFile(QStringLiteral("%1/file%2.dat").arg(folder).arg(f), (f * 37) % 4096);
        }
    }
}

// The folders that hold the hidden content, for its removal.
struct Tree
{
    QString home;
    QString applications;
    QStringList hidden;
};

Tree generate(const QString &root)
{
    Tree tree{root + "/home", root + "/Applications", {}};
    const QString &home = tree.home;
    // 225,000 files a walk must look at.
    fillTree(home + "/Documents", 40, 25, 50);       // 50,000
    fillTree(home + "/Downloads", 24, 25, 50);       // 30,000
    fillTree(home + "/Desktop", 8, 25, 50);          // 10,000
    fillTree(home + "/Pictures", 28, 25, 50);        // 35,000
    fillTree(home + "/Music", 20, 25, 50);           // 25,000
    fillTree(home + "/Videos", 4, 25, 50);           //  5,000
    fillTree(tree.applications, 48, 25, 50);         // 60,000
    // Ten projects: their sources (10,000), and 25,000 files of hidden content.
    for (int p = 0; p < 10; ++p) {
        const QString project = QStringLiteral("%1/Documents/code/proj%2").arg(home).arg(p);
        fillTree(project + "/src", 1, 20, 50);                   // 1,000 each
        fillTree(project + "/.git/objects", 1, 20, 40);          //   800 each
        fillTree(project + "/node_modules", 1, 25, 36);          //   900 each
        tree.hidden << project + "/.git" << project + "/node_modules";
    }
    fillTree(home + "/Downloads/.stash", 3, 20, 50);             // 3,000
    fillTree(home + "/.local/share", 5, 20, 50);                 // 5,000 (Application Support)
    tree.hidden << home + "/Downloads/.stash" << home + "/.local";
    // 400 above the threshold (sparse), one in five in the hidden content.
    const char *const kinds[] = {"mov", "mkv", "mp3", "pdf", "zip", "iso", "png", "bin"};
    const char *const places[] = {"Documents", "Downloads", "Desktop", "Pictures", "Videos",
                                  "Documents/code/proj3/node_modules", "Music", "Downloads/.stash",
                                  "Documents/code/proj5/.git/objects", ".local/share"};
    for (int i = 0; i < 400; ++i) {
        makeFile(QStringLiteral("%1/%2/group0/big%3.%4")
                     .arg(home, QLatin1String(places[i % 10]))
                     .arg(i)
                     .arg(QLatin1String(kinds[i % 8])),
                 kThresholdMiB * MiB + 1 + qint64(i % 37) * 7 * MiB);
    }
    return tree;
}

std::vector<std::string> toArgv(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &s : list)
        out.push_back(QFile::encodeName(s).toStdString());
    return out;
}

// The paths find prints with the given expression after the start points.
long countPrinted(const QStringList &starts, const QStringList &expression)
{
    QProcess find;
    find.setStandardErrorFile(QProcess::nullDevice());
    find.start(QStringLiteral("/usr/bin/find"), starts + expression);
    find.waitForFinished(-1);
    return long(find.readAllStandardOutput().count('\0'));
}

void compare(const Tree &tree, const std::string &searcher, int rounds, const char *title)
{
    LargeFileSearch::Environment env;
    env.home.home = tree.home;
    env.applicationsFolder = tree.applications;
    const QStringList starts = LargeFileSearch::startFolders(
        LargeFileSearch::scanDirectories(HomeFolders(env.home), tree.applications));
    const QString size = QStringLiteral("+%1M").arg(kThresholdMiB);
    QStringList fullWalk = {"-type", "f", "-size", size};
    for (const char *pattern : LargeFileExclusions::kPatterns)
        fullWalk << "-not" << "-path" << pattern;
    fullWalk << "-print0";

    // Same result as the walk that enters everything.
    const long listed = long(LargeFileSearch(env).run(kThresholdMiB * MiB).files.size());
    const long reference = countPrinted(starts, fullWalk);
    std::printf("\n%s\n  %d start points; the search lists %ld files, the full walk with \"-not -path\" %ld%s\n", title,
                int(starts.size()), listed, reference, listed == reference ? "" : "  MISMATCH");

    std::vector<std::string> bare = {"/usr/bin/find"};
    for (const std::string &a : toArgv(starts + QStringList{"-type", "f", "-size", size}))
        bare.push_back(a);
    std::vector<std::string> patterns = {"/usr/bin/find"};
    for (const std::string &a : toArgv(starts + fullWalk))
        patterns.push_back(a);
    const std::vector<std::vector<std::string>> commands = {
        {searcher, QFile::encodeName(tree.home).toStdString(),
         QFile::encodeName(tree.applications).toStdString(), std::to_string(kThresholdMiB)},
        bare,
        patterns,
    };
    runInterleaved(commands, 1); // warm the caches
    const std::string loadBefore = loadAverage();
    const std::vector<RunTimes> t = runInterleaved(commands, rounds);
    const char *names[] = {"Large Files search (process)", "bare find -type f -size", "find with 11 -not -path"};
    for (size_t k = 0; k < commands.size(); ++k) {
        std::printf("  %-30s wall %8.1f ms  CPU %8.1f ms", names[k], t[k].medianWall() * 1e3, t[k].medianCpu() * 1e3);
        if (t[k].failed)
            std::printf("  (%d runs failed)", t[k].failed);
        if (k != 1)
            std::printf("  = %.3f x wall, %.3f x CPU of the bare find", t[k].medianWall() / t[1].medianWall(),
                        t[k].medianCpu() / t[1].medianCpu());
        std::printf("\n");
    }
    std::printf("  medians of %d rounds; load average before / after: %s / %s\n", rounds, loadBefore.c_str(),
                loadAverage().c_str());
}

// Pins this process (and so every child) to `cores` ("0,1"). The cores, or
// an empty text when the kernel refused.
std::string pin(const char *cores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::string list = cores;
    for (size_t at = 0; at < list.size();) {
        const size_t comma = list.find(',', at);
        CPU_SET(std::atoi(list.substr(at, comma - at).c_str()), &set);
        at = comma == std::string::npos ? list.size() : comma + 1;
    }
    return ::sched_setaffinity(0, sizeof(set), &set) == 0 ? list : std::string();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 15;
    const char *cores = "0,1";
    QString dir = QDir::tempPath();
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(3, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--cores") == 0)
            cores = argv[++i];
        else if (std::strcmp(argv[i], "--dir") == 0)
            dir = QString::fromLocal8Bit(argv[++i]);
    }
    const std::string searcher = QCoreApplication::applicationDirPath().toStdString() + "/bench_largefiles_searcher";
    if (!QFileInfo(QString::fromStdString(searcher)).isExecutable()) {
        std::printf("%s is missing: build the bench_largefiles_searcher target\n", searcher.c_str());
        return 1;
    }
    const std::string pinned = pin(cores);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("both sides pinned to cores %s\n", pinned.empty() ? "(refused: not pinned)" : pinned.c_str());

    QTemporaryDir temp(dir + QStringLiteral("/largefiles-bench-XXXXXX"));
    std::printf("generating a home folder in %s ...\n", qPrintable(temp.path()));
    const Tree tree = generate(temp.path());
    std::printf("generated %ld files\n", g_files);
    compare(tree, searcher, rounds, "250,000 files, 10 % under hidden folders, .git and node_modules");

    for (const QString &folder : tree.hidden)
        QDir(folder).removeRecursively();
    compare(tree, searcher, rounds, "the same tree without its hidden content");
    return 0;
}
