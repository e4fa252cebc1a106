/*
 * Measures and lists folder trees for the cleaner through three TreeWalker instances built once
 * per object from one MountIdentity: m_allocated skips hidden entries and stats only non-folders,
 * m_logical stats everything, and m_listing stats nothing. allocatedSize falls back to logicalSize
 * when it totals nothing, and measure chooses between a tree walk and a single lstat.
 * findLargeFiles builds its own walker on each call, with the caller's limit and cancel flag. The
 * remaining functions are single stat or lstat calls on encoded paths.
 */
#include "Services/Cleaner/CleanSizeWalk.h"

#include <QFile>

#include <sys/stat.h>

#include <string>

using Answer = TreeWalker::Answer;
using Kind = TreeWalker::Kind;

namespace {

// The two size walks share this policy: capped at kMaxWalkEntries, kept to one file system through
// the mount seam, and following a link only at the root.
TreeWalker::Policy sizePolicy(const MountIdentity &mounts, bool skipHidden, TreeWalker::Stat stat)
{
    TreeWalker::Policy policy;
    policy.skipHidden = skipHidden;
    policy.maxEntries = CleanSizeWalk::kMaxWalkEntries;
    policy.sameFilesystem = true;
    policy.followRootLink = true;
    policy.stat = stat;
    policy.mountOf = TreeWalker::mountSeam(mounts);
    return policy;
}

// No stat, no cap and hidden names included; listFolder's callback never enters, which keeps the
// listing to one level.
TreeWalker::Policy listingPolicy()
{
    TreeWalker::Policy policy;
    policy.followRootLink = true;
    policy.stat = TreeWalker::Stat::None;
    return policy;
}

} // namespace

// The walkers take their mount seam from the member m_mounts, not from the moved-from argument;
// this holds only while m_mounts is declared ahead of them.
CleanSizeWalk::CleanSizeWalk(MountIdentity mounts)
    : m_mounts(std::move(mounts))
    , m_allocated(sizePolicy(m_mounts, true, TreeWalker::Stat::NonFolders))
    , m_logical(sizePolicy(m_mounts, false, TreeWalker::Stat::All))
    , m_listing(listingPolicy())
{
}

CleanSizeWalk::~CleanSizeWalk() = default;

qint64 CleanSizeWalk::allocatedSize(const QString &path)
{
    return allocatedSize(QFile::encodeName(path));
}

qint64 CleanSizeWalk::allocatedSize(const QByteArray &path)
{
    qint64 total = 0;
    // Folders are always entered; only stat'ed non-folders on the root's file system add st_blocks
    // x 512, so 3 blocks add 1536 bytes.
    m_allocated.walk(path, [&](const TreeWalker::Entry &e) {
        if (e.kind == Kind::Folder)
            return Answer::Enter;
        if (e.stat && m_allocated.onRootFilesystem(e))
            total += qint64(e.stat->st_blocks) * 512;
        return Answer::Skip;
    });
    // An empty, unreadable or all-hidden tree is measured by its logical size.
    if (total <= 0)
        return logicalSize(path);
    return total;
}

qint64 CleanSizeWalk::logicalSize(const QString &path)
{
    return logicalSize(QFile::encodeName(path));
}

qint64 CleanSizeWalk::logicalSize(const QByteArray &path)
{
    qint64 total = 0;
    m_logical.walk(path, [&](const TreeWalker::Entry &e) {
        // An entry with no stat, or on another file system, is neither counted nor entered; a
        // folder adds its own st_size and is then entered.
        if (!e.stat || !m_logical.onRootFilesystem(e))
            return Answer::Skip;
        total += qint64(e.stat->st_size);
        return e.kind == Kind::Folder ? Answer::Enter : Answer::Skip;
    });
    return total;
}

qint64 CleanSizeWalk::measure(const QString &path, bool isFolder)
{
    return measure(QFile::encodeName(path), isFolder);
}

qint64 CleanSizeWalk::measure(const QByteArray &path, bool isFolder)
{
    // A non-folder is measured as itself, a link as the link; the caller decides which case
    // applies.
    return isFolder ? allocatedSize(path) : getFileAllocatedSize(path);
}

std::optional<QList<QByteArray>> CleanSizeWalk::listFolder(const QString &path)
{
    QList<QByteArray> names;
    // Every name is kept, dot names included; Skip keeps the walk to the root's direct entries.
    const TreeWalker::Result result = m_listing.walk(path, [&](const TreeWalker::Entry &e) {
        names.append(QByteArray(e.name.data(), qsizetype(e.name.size())));
        return Answer::Skip;
    });
    // Only a root that could not be walked gives none; every other end returns the names gathered
    // so far.
    switch (result.end) {
    case TreeWalker::End::RootMissing:
    case TreeWalker::End::RootNotFolder:
    case TreeWalker::End::RootUnreadable:
    case TreeWalker::End::RootRefused:
        return std::nullopt;
    default:
        return names;
    }
}

CleanSizeWalk::SearchEnd CleanSizeWalk::findLargeFiles(
    const QString &root, qint64 minimumSize, int maxLocations, const std::atomic<bool> &cancelled,
    const std::function<bool(const QString &, const QString &, qint64)> &found)
{
    TreeWalker::Policy policy;
    policy.skipHidden = true;
    policy.maxEntries = maxLocations;
    // Large files are listed wherever they lie below the root, mounts included.
    policy.sameFilesystem = false;
    policy.followRootLink = true;
    policy.stat = TreeWalker::Stat::NonFolders;
    policy.cancel = &cancelled;
    TreeWalker walker(policy);
    // One buffer, cleared for each large file, holds the full path that appendPath builds.
    std::string fullPath;
    const TreeWalker::Result result = walker.walk(root, [&](const TreeWalker::Entry &e) {
        if (e.kind == Kind::Folder)
            return Answer::Enter;
        if (!e.stat || qint64(e.stat->st_size) < minimumSize)
            return Answer::Skip;
        fullPath.clear();
        e.appendPath(fullPath);
        // A path that does not round-trip through the file-name encoding is left out, since it
        // could not be named again later.
        const std::optional<QString> decoded = decodedName(QByteArray(fullPath.data(), qsizetype(fullPath.size())));
        if (!decoded)
            return Answer::Skip;
        const QString name = decoded->mid(decoded->lastIndexOf(QLatin1Char('/')) + 1);
        return found(*decoded, name, qint64(e.stat->st_size)) ? Answer::Skip : Answer::Stop;
    });
    // Any end but Cancelled counts as Finished, including a stop asked for by `found` or reaching
    // maxLocations.
    return result.end == TreeWalker::End::Cancelled ? SearchEnd::Cancelled : SearchEnd::Finished;
}

qint64 CleanSizeWalk::calculateAllocatedSize(const QString &path, const MountIdentity &mounts)
{
    // Builds a throwaway instance, so all three walkers are set up on every call.
    return CleanSizeWalk(mounts).allocatedSize(path);
}

qint64 CleanSizeWalk::calculateDirSizeFallback(const QString &path, const MountIdentity &mounts)
{
    return CleanSizeWalk(mounts).logicalSize(path);
}

qint64 CleanSizeWalk::getFileAllocatedSize(const QString &path)
{
    return getFileAllocatedSize(QFile::encodeName(path));
}

qint64 CleanSizeWalk::getFileAllocatedSize(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return 0;
    // st_blocks counts 512-byte units, so this is the disk space of the entry itself.
    return qint64(st.st_blocks) * 512;
}

bool CleanSizeWalk::exists(const QString &path, bool *folder)
{
    struct stat st;
    const bool found = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (folder)
        *folder = found && S_ISDIR(st.st_mode);
    return found;
}

bool CleanSizeWalk::isRealFolder(const QString &path)
{
    return isRealFolder(QFile::encodeName(path));
}

bool CleanSizeWalk::isRealFolder(const QByteArray &path)
{
    struct stat st;
    // lstat, so a link to a folder is not a real folder here, unlike isFolder, which follows the
    // link.
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CleanSizeWalk::isFolder(const QString &path)
{
    bool folder = false;
    exists(path, &folder);
    return folder;
}

std::optional<std::chrono::system_clock::time_point> CleanSizeWalk::modificationTime(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    const auto sinceEpoch = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

std::optional<QString> CleanSizeWalk::decodedName(const QByteArray &name)
{
    QString decoded = QFile::decodeName(name);
    // A name is kept only when encoding the decoded text gives back the same bytes.
    if (QFile::encodeName(decoded) != name)
        return std::nullopt;
    return decoded;
}
