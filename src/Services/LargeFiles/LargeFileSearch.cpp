#include "Services/LargeFiles/LargeFileSearch.h"

#include "Platform/ChildProcess.h"
#include "Platform/StrictUtf8.h"
#include "Services/LargeFiles/FindLiveReader.h"
#include "Services/LargeFiles/LargeFileExclusions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folders of the search, in order, as the engine names them.
const char *const kHomeFolders[] = {
    "~/Documents", "~/Downloads", "~/Desktop", "~/Movies", "~/Music", "~/Pictures", "~/Library/Application Support",
};

// How long one wait for find's output lasts before the cancel flag is looked
// at again; the wait itself goes on until output or the end arrives.
constexpr int kWaitSliceMs = 100;

bool isCancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

QString realPath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return {};
    return QFile::decodeName(resolved);
}

// True when `path` lies inside `folder` (textually, at a separator).
bool isInside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.size() > folder.size() && path.startsWith(folder)
        && (path.at(folder.size()) == u'/' || folder.endsWith(u'/'));
}

// True when some folder of `path` is a topdir trash (".Trash", ".Trash-1000").
bool isInTopdirTrash(const QString &path)
{
    const QList<QStringView> parts = QStringView(path).split(u'/');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (HomeFolderGuards::isTopdirTrashName(parts.at(i)))
            return true;
    }
    return false;
}

} // namespace

LargeFileSearch::LargeFileSearch()
    : LargeFileSearch(Environment())
{
}

LargeFileSearch::LargeFileSearch(Environment environment)
    : m_env(std::move(environment))
{
    if (m_env.home.home.isEmpty())
        m_env.home = HomeFolders::Environment::system();
    if (!m_env.clock) {
        m_env.clock = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
    }
    if (!m_env.now)
        m_env.now = [] { return QDateTime::currentDateTime(); };
}

QStringList LargeFileSearch::scanDirectories(const HomeFolders &folders, const QString &applicationsFolder)
{
    QStringList out;
    for (const char *folder : kHomeFolders) {
        if (const std::optional<QString> path = folders.resolve(QString::fromLatin1(folder)))
            out.append(*path);
    }
    out.append(applicationsFolder);
    return out;
}

QStringList LargeFileSearch::startFolders(const QStringList &directories)
{
    QStringList kept;
    for (const QString &directory : directories) {
        // Relative start points would search the working folder, and one
        // starting with "-" or "(" would be read as an expression.
        if (!directory.startsWith(u'/'))
            continue;
        const QByteArray bytes = QFile::encodeName(directory);
        struct stat link;
        struct stat target;
        if (::lstat(bytes.constData(), &link) != 0 || ::stat(bytes.constData(), &target) != 0)
            continue;
        if (S_ISLNK(link.st_mode) && S_ISDIR(target.st_mode)) {
            // find does not follow a start point that is a link; its target is
            // what the user means by the folder. Links below it stay unfollowed.
            const QString resolved = realPath(bytes);
            if (resolved.isEmpty())
                continue;
            kept.append(resolved);
        } else {
            kept.append(QDir::cleanPath(directory));
        }
    }
    return HomeFolderGuards::withoutNested(kept);
}

QStringList LargeFileSearch::walkedFolders(const QStringList &startFolders)
{
    QStringList out;
    for (const QString &folder : startFolders) {
        if (!LargeFileExclusions::excludesAllBelow(QFile::encodeName(folder)))
            out.append(folder);
    }
    return out;
}

QStringList LargeFileSearch::arguments(qint64 minBytes, const QStringList &folders, const QStringList &alsoPrune)
{
    QStringList args = folders;
    args << LargeFileExclusions::pruneExpression(alsoPrune) << QStringLiteral("-prune") << QStringLiteral("-o");
    args << QStringLiteral("-type") << QStringLiteral("f");
    args << QStringLiteral("-size") << QStringLiteral("+%1M").arg(minBytes / kMebibyte);
    args << QStringLiteral("-print0");
    return args;
}

QStringList LargeFileSearch::trashesToPrune(const QStringList &trashes, const QStringList &folders)
{
    QStringList out;
    for (const QString &trash : trashes) {
        if (trash.isEmpty() || out.contains(trash) || LargeFileExclusions::excludesAllBelow(QFile::encodeName(trash)))
            continue;
        const bool walked = std::any_of(folders.cbegin(), folders.cend(), [&trash](const QString &folder) {
            return trash == folder || isInside(trash, folder);
        });
        if (walked)
            out.append(trash);
    }
    return out;
}

std::optional<FoundFile> LargeFileSearch::makeRecord(const QByteArray &bytes, const QString &text, qint64 minBytes,
                                                     const std::function<QDateTime()> &now)
{
    struct stat st;
    if (::lstat(bytes.constData(), &st) != 0)
        return std::nullopt;
    const qint64 size = qint64(st.st_size);
    if (size < minBytes)
        return std::nullopt; // it shrank after find saw it
    QDateTime modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000);
    if (!modified.isValid())
        modified = now();
    return FoundFile(text, size, modified, classify(extensionKey(text)));
}

LargeFileSearch::Outcome LargeFileSearch::run(qint64 minBytes, const Progress &onProgress,
                                              const std::atomic<bool> *cancel) const
{
    const HomeFolders folders(m_env.home);
    const QStringList starts = walkedFolders(startFolders(scanDirectories(folders, m_env.applicationsFolder)));
    if (starts.isEmpty())
        return {}; // find without a start point would search the working folder
    const QString homeTrash = folders.homeTrash();
    const QString realHomeTrash = realPath(QFile::encodeName(homeTrash));

    ChildProcess find;
    // find tests names before types whatever the order it is given, so each
    // entry pays a "-name" match; in a multibyte locale every match first
    // converts both strings to wide characters. The patterns are ASCII and
    // the paths are printed as bytes either way.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    QString why;
    if (!find.start({m_env.findProgram, arguments(minBytes, starts, trashesToPrune({homeTrash, realHomeTrash}, starts)),
                     environment, ChildProcess::Output::Captured},
                    &why)) {
        Outcome failed;
        failed.error = QStringLiteral("Could not run %1: %2").arg(m_env.findProgram, why);
        return failed;
    }

    // Live phase: read what find has printed, report, pause, until it ends.
    FindLiveReader reader(m_env.clock());
    for (;;) {
        if (isCancelled(cancel)) {
            find.kill();
            find.wait();
            return {};
        }
        const QByteArray chunk = find.read(kWaitSliceMs);
        if (const auto report = reader.read(chunk, m_env.clock()); report && onProgress)
            onProgress(report->text, report->count);
        if (!find.running())
            break;
        if (chunk.isEmpty())
            continue;
        if (m_env.pause)
            m_env.pause(kPauseMs);
        else
            // The pause only spaces out the reads: it ends early when find
            // does, and find's output keeps draining into this side meanwhile,
            // so find never waits on a full pipe.
            find.gather(kPauseMs);
    }
    find.wait();
    reader.append(find.read(0));

    // Attribute phase.
    QList<QByteArray> pieces = reader.finish();
    QList<std::pair<QByteArray, QString>> paths;
    paths.reserve(pieces.size());
    for (QByteArray &piece : pieces) {
        // find already leaves these out; a find that did not would still
        // never get them listed.
        if (LargeFileExclusions::excludes(piece))
            continue;
        if (std::optional<QString> text = decodeStrictUtf8(piece))
            paths.append({std::move(piece), std::move(*text)});
    }
    const qint64 printed = paths.size();
    qint64 lastReport = reader.lastReportMs();
    QList<FoundFile> files;
    for (qint64 i = 0; i < printed; ++i) {
        if (isCancelled(cancel))
            return {};
        const auto &[bytes, text] = paths.at(i);
        if (isInside(text, homeTrash) || isInside(text, realHomeTrash) || isInTopdirTrash(text))
            continue;
        std::optional<FoundFile> file = makeRecord(bytes, text, minBytes, m_env.now);
        if (!file)
            continue;
        files.append(std::move(*file));
        const qint64 now = m_env.clock();
        if (now - lastReport > kAttributeReportIntervalMs) {
            if (onProgress)
                onProgress(files.last().name, printed + i);
            lastReport = now;
        }
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const FoundFile &a, const FoundFile &b) { return a.size > b.size; });
    Outcome outcome;
    outcome.files = std::move(files);
    return outcome;
}
