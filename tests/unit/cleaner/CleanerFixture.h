#pragma once

#include "Models/CleanableFile.h"
#include "Models/CleanableItem.h"
#include "Models/Models.h"
#include "Platform/HomeFolders.h"
#include "Platform/Trash.h"
#include "Services/Cleaner/CleanerService.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace CleanerTest {

using Clock = std::chrono::system_clock;
using namespace std::chrono_literals;

// Logical bytes of an entry, links not followed: files give exact sizes that
// real allocation never would (100,000 bytes occupy 102,400 on disk).
inline qint64 logicalSize(const QByteArray &path, bool isFolder)
{
    if (!isFolder) {
        struct stat st;
        return ::lstat(path.constData(), &st) == 0 ? qint64(st.st_size) : 0;
    }
    // Walked by the names' bytes: a name that is not UTF-8 counts too.
    const std::function<qint64(const QByteArray &)> folderSize = [&folderSize](const QByteArray &folder) {
        qint64 total = 0;
        DIR *dir = ::opendir(folder.constData());
        if (!dir)
            return total;
        while (const dirent *e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name == "." || name == "..")
                continue;
            struct stat st;
            if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode))
                continue;
            total += S_ISDIR(st.st_mode) ? folderSize(folder + '/' + name) : qint64(st.st_size);
        }
        ::closedir(dir);
        return total;
    };
    return folderSize(path);
}

inline qint64 logicalSize(const QString &path, bool isFolder)
{
    return logicalSize(QFile::encodeName(path), isFolder);
}

// Names of a folder's entries in the order the file system lists them.
inline QStringList listingOrder(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    while (const dirent *e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

// A home and a root in one temporary folder, and an engine on them with a
// fixed clock and logical sizes. The home starts as a new user's: no XDG
// variables, so the cache is ~/.cache, the data folder ~/.local/share (with
// the home trash) and the user folders ~/Documents and the like.
class Fixture
{
public:
    Fixture()
        : home(tree.mkdir(QStringLiteral("home")))
        , root(tree.mkdir(QStringLiteral("root")))
        , cache(home + QStringLiteral("/.cache"))
        , data(home + QStringLiteral("/.local/share"))
        , trash(tree.mkdir(QStringLiteral("home/.local/share/Trash/files")))
        , now(Clock::now())
    {
        tree.mkdir(QStringLiteral("home/.local/share/Trash/info"));
    }

    HomeFolders::Environment homeEnvironment() const { return {home, variables}; }

    CleanerService::Environment environment() const
    {
        CleanerService::Environment env;
        env.home = homeEnvironment();
        env.rootFolder = root;
        env.measure = [](const QByteArray &path, bool isFolder) { return logicalSize(path, isFolder); };
        env.now = [t = now] { return t; };
        return env;
    }

    // Writes the user-dirs.dirs the home's configuration folder holds.
    void writeUserDirs(const QByteArray &content) const
    {
        const QString path = HomeFolders(homeEnvironment()).configHome() + QStringLiteral("/user-dirs.dirs");
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
    }

    // A file of exactly `size` bytes (sparse: large sizes cost nothing).
    QString file(const QString &relative, qint64 size) const
    {
        const QString path = tree.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.resize(size))
            ADD_FAILURE() << "cannot make " << path.toStdString();
        return path;
    }

    // Sets the modification time of an entry (not following a link).
    void setAge(const QString &path, std::chrono::duration<double> age) const
    {
        const auto when = std::chrono::duration_cast<std::chrono::nanoseconds>(
            (now - std::chrono::duration_cast<Clock::duration>(age)).time_since_epoch());
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time_t(when.count() / 1000000000);
        times[0].tv_nsec = times[1].tv_nsec = long(when.count() % 1000000000);
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
    }

    TestSupport::FixtureTree tree;
    const QString home;
    const QString root;
    const QString cache; // the resolver's, while `variables` stays empty
    const QString data;  // likewise
    const QString trash; // likewise
    const Clock::time_point now;
    // XDG_CACHE_HOME and the like, by name; empty: all unset.
    QMap<QString, QString> variables;
};

// A fixture whose real Trash is the fixture's own.
struct TrashFixture : Fixture
{
    TestSupport::EnvGuard dataHome{"XDG_DATA_HOME", QFile::encodeName(data)};
};

inline CleanableFile fileAt(const QString &path, qint64 size, SafetyLevel level = SafetyLevel::Safe)
{
    return CleanableFile(QFileInfo(path).fileName(), path, size, level);
}

// The ids of every file of `items`.
inline QSet<QUuid> idsOf(const QList<CleanableItem> &items)
{
    QSet<QUuid> ids;
    for (const CleanableItem &item : items) {
        for (const CleanableFile &file : item.files)
            ids.insert(file.id);
    }
    return ids;
}

// What the Trash answers when it refuses a move.
inline Trash::Result failedMove(const QString &why)
{
    Trash::Result result;
    result.error = why;
    return result;
}

struct ScanRun
{
    QStringList progress;
    QList<CleanableItem> items;
    int completions = 0;
};

// Runs a scan through the public call and waits for its completion.
inline ScanRun runScan(CleanerEngine &engine, bool includeBrowserData,
                       std::function<void(const QString &)> onProgress = {})
{
    auto run = std::make_shared<ScanRun>();
    auto mutex = std::make_shared<QMutex>();
    engine.scan(
        includeBrowserData,
        [run, mutex, onProgress](const QString &text) {
            {
                QMutexLocker lock(mutex.get());
                run->progress.append(text);
            }
            if (onProgress)
                onProgress(text);
        },
        [run](const QList<CleanableItem> &items) {
            run->items = items;
            ++run->completions;
        });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return run->completions > 0; }, std::chrono::seconds(60)));
    QMutexLocker lock(mutex.get());
    return *run;
}

struct CleanRun
{
    QList<std::pair<int, int>> progress;
    std::optional<CleanResult> result;
};

inline CleanRun runClean(CleanerEngine &engine, const QSet<QUuid> &ids, const QList<CleanableItem> &items)
{
    auto run = std::make_shared<CleanRun>();
    auto mutex = std::make_shared<QMutex>();
    engine.cleanFilesProgressive(
        ids, items,
        [run, mutex](int done, int total) {
            QMutexLocker lock(mutex.get());
            run->progress.append({done, total});
        },
        [run](const CleanResult &result) { run->result = result; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return run->result.has_value(); }, std::chrono::seconds(60)));
    QMutexLocker lock(mutex.get());
    return *run;
}

inline const CleanableItem *findItem(const QList<CleanableItem> &items, CleanCategory category,
                                     const QString &path = QString())
{
    for (const CleanableItem &item : items) {
        if (item.category == category && (path.isNull() || item.path == path))
            return &item;
    }
    return nullptr;
}

inline const CleanableFile *findFile(const CleanableItem &item, const QString &name)
{
    for (const CleanableFile &file : item.files) {
        if (file.name == name)
            return &file;
    }
    return nullptr;
}

inline QStringList fileNames(const CleanableItem &item)
{
    QStringList names;
    for (const CleanableFile &file : item.files)
        names.append(file.name);
    return names;
}

// Every entry below `folder` with its type and size, links as links.
inline QStringList snapshot(const QString &folder)
{
    QStringList lines;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        lines.append(info.filePath() + (info.isSymLink() ? QStringLiteral(" -> ") + info.symLinkTarget()
                                                           : QStringLiteral(" ") + QString::number(info.size())));
    }
    lines.sort();
    return lines;
}

} // namespace CleanerTest
