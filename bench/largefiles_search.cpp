// Times the whole Large Files search (find with its live reading, then the
// attribute reads and the sort) over a generated home beside a bare find with
// the same arguments whose output is read to its end, alternating, warm, in
// one run. Prints the medians and their ratio.

#include "Services/LargeFiles/LargeFileSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr qint64 MiB = LargeFileSearch::kMebibyte;

long g_files = 0;

void makeFile(const QString &path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeBareFind(const QStringList &arguments, long *hits)
{
    const auto start = Clock::now();
    QProcess find;
    find.setStandardErrorFile(QProcess::nullDevice());
    find.start(QStringLiteral("/usr/bin/find"), arguments);
    find.waitForFinished(-1);
    const QByteArray out = find.readAllStandardOutput();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    *hits = long(out.count('\0'));
    return elapsed;
}

double timeSearch(const LargeFileSearch &search, qint64 minBytes, long *hits, long *reports)
{
    const auto start = Clock::now();
    const QList<FoundFile> files = search.run(minBytes, [reports](const QString &, qint64) { ++*reports; });
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    *hits = long(files.size());
    return elapsed;
}

QString loadavg()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QStringLiteral("?");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 9;
    QTemporaryDir temp;
    const QString home = temp.filePath(QStringLiteral("home"));
    const QString applications = temp.filePath(QStringLiteral("Applications"));

    std::printf("generating a home folder in %s ...\n", qPrintable(temp.path()));
    fillTree(home + "/Documents", 40, 25, 50);                 // 50,000
    fillTree(home + "/Downloads", 20, 25, 50);                 // 25,000
    fillTree(home + "/Desktop", 10, 20, 50);                   // 10,000
    fillTree(home + "/Pictures", 30, 25, 40);                  // 30,000
    fillTree(home + "/Music", 20, 25, 40);                     // 20,000
    fillTree(home + "/Videos", 5, 20, 20);                     //  2,000
    fillTree(home + "/Documents/code/node_modules", 20, 25, 40);  // 20,000, excluded
    fillTree(home + "/Downloads/.hidden", 10, 25, 40);         // 10,000, excluded
    fillTree(home + "/.local/share", 20, 25, 40);              // 20,000 (Application Support)
    fillTree(applications, 20, 25, 40);                        // 20,000
    // A few hundred above the threshold (sparse), some in excluded places.
    const char *kinds[] = {"mov", "mkv", "mp3", "pdf", "zip", "iso", "png", "bin"};
    for (int i = 0; i < 400; ++i) {
        const char *folder[] = {"Documents", "Downloads", "Desktop", "Pictures", "Music", "Videos",
                                "Documents/code/node_modules", "Downloads/.hidden"};
        makeFile(QStringLiteral("%1/%2/group%3/big%4.%5")
                     .arg(home, QLatin1String(folder[i % 8]))
                     .arg(i % 5)
                     .arg(i)
                     .arg(QLatin1String(kinds[i % 8])),
                 100 * MiB + 1 + qint64(i % 37) * 7 * MiB);
    }
    std::printf("generated %ld files\n", g_files);

    LargeFileSearch::Environment env;
    env.home.home = home;
    env.applicationsFolder = applications;
    const LargeFileSearch search(env);
    const qint64 minBytes = 100 * MiB;
    const QStringList arguments = LargeFileSearch::arguments(
        minBytes, LargeFileSearch::startFolders(
                      LargeFileSearch::scanDirectories(HomeFolders(env.home), applications)));

    long findHits = 0;
    long searchHits = 0;
    long reports = 0;
    timeBareFind(arguments, &findHits); // warm the caches
    timeSearch(search, minBytes, &searchHits, &reports);
    std::vector<double> findTimes;
    std::vector<double> searchTimes;
    std::printf("load before: %s\n", qPrintable(loadavg()));
    for (int i = 0; i < runs; ++i) {
        findTimes.push_back(timeBareFind(arguments, &findHits));
        reports = 0;
        searchTimes.push_back(timeSearch(search, minBytes, &searchHits, &reports));
    }
    std::printf("load after:  %s\n", qPrintable(loadavg()));
    const double findMedian = median(findTimes);
    const double searchMedian = median(searchTimes);
    std::printf("bare find:        %7.1f ms median of %d (%ld paths)\n", findMedian * 1000, runs, findHits);
    std::printf("Large Files search: %5.1f ms median of %d (%ld files, %ld progress reports)\n",
                searchMedian * 1000, runs, searchHits, reports);
    std::printf("ratio: %.3f x (target at most 1.1 x)\n", searchMedian / findMedian);
    return 0;
}
