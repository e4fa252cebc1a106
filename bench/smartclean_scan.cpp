// Times a full Smart Clean scan of a generated home folder against `du -s`
// over the same folders, both warm, in one run. The generated tree stays below
// every walk bound of the scan, so both sides read all of it.

#include "LoadAverage.h"
#include "Services/Cleaner/CleanerService.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Counts
{
    long files = 0;
    long folders = 0;
};

void makeFolder(const QString &path, Counts &counts)
{
    if (QDir().mkpath(path))
        ++counts.folders;
}

// A small file with real data (one block on disk) or a sparse one of `size`.
void makeFile(const QString &path, qint64 size, Counts &counts, bool sparse = false)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (sparse) {
        if (::ftruncate(fd, size) != 0)
            std::perror("ftruncate");
    } else {
        static const std::vector<char> data(16384, 'x');
        if (::write(fd, data.data(), size_t(std::min<qint64>(size, qint64(data.size())))) < 0)
            std::perror("write");
    }
    ::close(fd);
    ++counts.files;
}

void setAgeDays(const QString &path, int days)
{
    const time_t when = ::time(nullptr) - time_t(days) * 86400;
    const timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// `groups` x `subfolders` folders of `files` files each under `base`.
void fillTree(const QString &base, int groups, int subfolders, int files, Counts &counts)
{
    for (int g = 0; g < groups; ++g) {
        const QString group = QStringLiteral("%1/group%2").arg(base).arg(g);
        makeFolder(group, counts);
        for (int s = 0; s < subfolders; ++s) {
            const QString sub = QStringLiteral("%1/sub%2").arg(group).arg(s);
            makeFolder(sub, counts);
            for (int f = 0; f < files; ++f)
                makeFile(QStringLiteral("%1/file%2.dat").arg(sub).arg(f), 200 + (f * 37) % 3000, counts);
        }
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeDu(const QStringList &folders)
{
    const auto start = Clock::now();
    QProcess du;
    du.setStandardOutputFile(QProcess::nullDevice());
    du.setStandardErrorFile(QProcess::nullDevice());
    du.start(QStringLiteral("du"), QStringList{QStringLiteral("-s")} + folders);
    du.waitForFinished(-1);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double timeScan(CleanerService &engine, bool includeBrowserData, int *itemCount, qint64 *bytes)
{
    QEventLoop loop;
    const auto start = Clock::now();
    double elapsed = 0;
    engine.scan(includeBrowserData, {}, [&](const QList<CleanableItem> &items) {
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        *itemCount = int(items.size());
        *bytes = 0;
        for (const CleanableItem &item : items)
            *bytes += item.size;
        loop.quit();
    });
    loop.exec();
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    temp.setAutoRemove(true);
    const QString home = temp.filePath(QStringLiteral("home"));
    const QString root = temp.filePath(QStringLiteral("root"));
    // A new user's home: the targets resolve to ~/.cache, ~/.local/share and
    // the user folders under the home.
    const QString cache = home + "/.cache";
    const QString data = home + "/.local/share";
    const QString trash = data + "/Trash/files";

    std::printf("generating a home folder in %s ...\n", qPrintable(temp.path()));
    Counts counts;
    fillTree(cache, 44, 25, 25, counts);
    fillTree(cache + "/Google/Chrome", 2, 20, 20, counts);
    fillTree(home + "/Library/Logs", 10, 10, 20, counts);
    fillTree(root + "/Library/Logs", 5, 10, 20, counts);
    fillTree(home + "/Library/Developer/Xcode/DerivedData", 20, 50, 20, counts);
    fillTree(home + "/Library/Containers/com.apple.mail/Data/Library/Mail Downloads", 10, 10, 5, counts);
    fillTree(data + "/MobileSync/Backup", 2, 256, 20, counts);
    fillTree(home + "/Downloads", 50, 10, 20, counts);
    for (int i = 0; i < 300; ++i) {
        const QString path = QStringLiteral("%1/Downloads/download%2.bin").arg(home).arg(i);
        makeFile(path, i % 3 == 0 ? qint64(2000000) + i : 1000, counts, i % 3 == 0);
        if (i % 2 == 0)
            setAgeDays(path, 40);
    }
    for (int g = 0; g < 50; g += 2)
        setAgeDays(QStringLiteral("%1/Downloads/group%2").arg(home).arg(g), 40);
    fillTree(trash, 10, 25, 20, counts);
    fillTree(home + "/Documents", 30, 30, 20, counts);
    fillTree(home + "/Desktop", 10, 20, 20, counts);
    fillTree(home + "/Videos", 5, 20, 20, counts);
    for (int i = 0; i < 5; ++i) {
        makeFile(QStringLiteral("%1/Documents/group%2/video%3.mov").arg(home).arg(i).arg(i), 600000000, counts, true);
        makeFile(QStringLiteral("%1/Videos/film%2.mkv").arg(home).arg(i), 900000000, counts, true);
    }
    std::printf("generated %ld files in %ld folders\n", counts.files, counts.folders);

    // The folders the scan reads: its eight targets and the large-file roots
    // (the Downloads folder is both).
    const QStringList folders = {
        cache,
        home + "/Library/Logs",
        root + "/Library/Logs",
        home + "/Library/Developer/Xcode/DerivedData",
        home + "/Library/Containers/com.apple.mail/Data/Library/Mail Downloads",
        data + "/MobileSync/Backup",
        home + "/Downloads",
        trash,
        home + "/Documents",
        home + "/Desktop",
        home + "/Videos",
    };

    CleanerService::Environment env;
    env.home = {home, {}};
    env.rootFolder = root;
    CleanerService engine(env);
    // The same scan measured by one walk after the other, for reference.
    CleanerService::Environment oneWorker = env;
    oneWorker.scanWorkers = 1;
    CleanerService sequential(oneWorker);

    int items = 0;
    qint64 bytes = 0;
    // Warm the caches the same way for both.
    timeDu(folders);
    timeScan(engine, false, &items, &bytes);

    const std::string loadBefore = loadAverage();
    constexpr int rounds = 7;
    std::vector<double> scanTimes, browserTimes, sequentialTimes, duTimes;
    for (int r = 0; r < rounds; ++r) {
        duTimes.push_back(timeDu(folders));
        scanTimes.push_back(timeScan(engine, false, &items, &bytes));
        browserTimes.push_back(timeScan(engine, true, &items, &bytes));
        sequentialTimes.push_back(timeScan(sequential, false, &items, &bytes));
    }
    const double scan = median(scanTimes);
    const double browser = median(browserTimes);
    const double oneByOne = median(sequentialTimes);
    const double du = median(duTimes);
    timeScan(engine, false, &items, &bytes);
    std::printf("scan found %d items, %lld bytes\n", items, static_cast<long long>(bytes));
    std::printf("median of %d warm runs:\n", rounds);
    std::printf("  smart clean scan:                  %8.1f ms\n", scan * 1000);
    std::printf("  smart clean scan with browser data: %7.1f ms\n", browser * 1000);
    std::printf("  smart clean scan on one worker:    %8.1f ms\n", oneByOne * 1000);
    std::printf("  du -s over the same folders:       %8.1f ms\n", du * 1000);
    std::printf("  ratio scan / du:                   %8.2f\n", scan / du);
    std::printf("load average before / after: %s / %s\n", loadBefore.c_str(), loadAverage().c_str());
    return 0;
}
