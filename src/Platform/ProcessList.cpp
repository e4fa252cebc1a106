/*
 * Lists processes from a proc tree. Pids come from the numeric folder names, stat is parsed in
 * place for state, parent, flags, times, threads and memory, status gives the real uid, and the
 * exe link gives the path and name. One listing works by path and can filter by uid. The other
 * opens every file relative to an open root descriptor and uses an OwnerCache keyed by pid. A
 * cached entry is checked against start ticks, owner and comm, so repeat passes can skip reading
 * status and the exe link. Processes left out last time are skipped when their stat inode and
 * owner are unchanged. Each cached pass ends by pruning the cache to the pids it saw, and every
 * cache method holds m_lock.
 */
#include "Platform/ProcessList.h"

#include "Platform/KernelFile.h"

#include <QFile>

#include <algorithm>
#include <charconv>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProcessList {

namespace {

using KernelFile::parseNumber;

constexpr quint32 kKernelThreadFlag = 0x00200000; // PF_KTHREAD

// A pageSize of zero or less asks the system; if sysconf fails as well, 4096 is used.
long effectivePageSize(long pageSize)
{
    if (pageSize > 0)
        return pageSize;
    const long system = ::sysconf(_SC_PAGESIZE);
    return system > 0 ? system : 4096;
}

std::optional<qint32> pidFromName(const char *name)
{
    if (!name || !*name)
        return std::nullopt;
    // Digits only, so entries such as "self" or "thread-self" and signed spellings are rejected
    // before parsing.
    for (const char *c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
    }
    const auto pid = parseNumber<qint32>(QByteArray(name));
    // Values that parseNumber rejects, such as one too large for qint32, and "0" give no pid.
    if (!pid || *pid <= 0)
        return std::nullopt;
    return pid;
}

// readlink(2) into a buffer that grows until the target fits.
std::optional<QByteArray> readLink(const QByteArray &path)
{
    // readlink writes no terminator and truncates silently, so a result that fills the buffer may
    // be cut. The buffer doubles on each attempt, from 4096 up to 131072 bytes over six tries, and
    // then gives up.
    QByteArray buffer(4096, Qt::Uninitialized);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const ssize_t n = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return std::nullopt;
        if (n < buffer.size()) {
            buffer.truncate(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::nullopt;
}

QString baseName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

std::optional<StatFields> parseStat(const QByteArray &text)
{
    // The command name may hold spaces and ')', so it runs from the first '(' to the last ')': "12
    // (a) b) S 1 …" gives the comm "a) b".
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;

    StatFields f;
    f.comm = text.mid(open + 1, close - open - 1);

    // After the name: field 3 (state) is index 0, so field N sits at N - 3.
    // Every process's stat is parsed on each Monitor pass: the fields are
    // found in place, without copying each one out.
    constexpr int kRss = 24 - 3;
    struct Span
    {
        const char *begin;
        const char *end;
    };
    // One span each for fields 3 through 24, which is 22 spans; fields after 24 are never scanned.
    Span rest[kRss + 1];
    int found = 0;
    const char *c = text.constData() + close + 1;
    const char *const last = text.constData() + text.size();
    while (found <= kRss) {
        while (c < last && (*c == ' ' || *c == '\n'))
            ++c;
        if (c == last)
            break;
        const char *start = c;
        while (c < last && *c != ' ' && *c != '\n')
            ++c;
        rest[found++] = {start, c};
    }
    // Fewer than 22 fields, or a state that is not one character, rejects the line.
    if (found <= kRss || rest[0].end - rest[0].begin != 1)
        return std::nullopt;
    f.state = *rest[0].begin;

    // from_chars must use the whole span, so "12x" fails, and each target's type decides the
    // range: a negative value read into an unsigned field fails.
    const auto number = [&rest]<typename T>(int field, T &out) {
        const Span s = rest[field - 3];
        const auto [ptr, ec] = std::from_chars(s.begin, s.end, out);
        return ec == std::errc() && ptr == s.end;
    };
    qint64 rss = 0;
    if (!number(4, f.ppid) || !number(9, f.flags) || !number(14, f.utimeTicks) || !number(15, f.stimeTicks)
        || !number(20, f.threads) || !number(23, f.virtualBytes) || !number(24, rss))
        return std::nullopt;
    // RSS is read signed; a negative value becomes 0 pages.
    f.rssPages = rss > 0 ? quint64(rss) : 0;
    quint64 start = 0;
    // The start time is optional. A bad value leaves startTicks empty instead of failing the
    // entry, and such a process then bypasses the cache.
    if (number(22, start))
        f.startTicks = start;
    return f;
}

std::optional<quint32> parseRealUid(const QByteArray &statusText)
{
    static const QByteArray key("Uid:");
    // The key must begin a line, so "Uid:" found mid-line is not taken.
    qsizetype at = statusText.startsWith(key) ? 0 : statusText.indexOf("\n" + key);
    if (at < 0)
        return std::nullopt;
    // A match found through "\n" points at the newline; step past it.
    if (at > 0)
        ++at; // past the line end
    qsizetype i = at + key.size();
    const qsizetype n = statusText.size();
    while (i < n && (statusText[i] == '\t' || statusText[i] == ' '))
        ++i;
    const qsizetype start = i;
    // The first value on the line ends at a tab, space or newline: "Uid:\t1000\t1001…" gives
    // "1000".
    while (i < n && statusText[i] != '\t' && statusText[i] != ' ' && statusText[i] != '\n')
        ++i;
    return parseNumber<quint32>(statusText.mid(start, i - start));
}

quint32 currentUserId()
{
    return quint32(::getuid());
}

namespace {

// The entry of a process whose stat says `fields`: its executable's link is
// read here.
Entry entryFrom(qint32 pid, const QString &dir, const StatFields &fields, long pageSize,
                const std::optional<QString> &knownExe = std::nullopt)
{
    Entry e;
    e.pid = pid;
    e.threads = fields.threads;
    e.virtualBytes = fields.virtualBytes;
    e.kernelThread = (fields.flags & kKernelThreadFlag) != 0;

    const quint64 page = quint64(effectivePageSize(pageSize));
    // A hostile or corrupt rss cannot wrap around.
    e.rssBytes = fields.rssPages > UINT64_MAX / page ? UINT64_MAX : fields.rssPages * page;

    // With a cached path, no link is read, and `dir` may be empty.
    if (knownExe) {
        e.exePath = *knownExe;
    } else if (const auto target = readLink(QFile::encodeName(dir + QStringLiteral("/exe")))) {
        QByteArray path = *target;
        // The kernel marks an executable replaced or removed since start; the
        // mark is not part of its path.
        static const QByteArray deleted(" (deleted)");
        if (path.endsWith(deleted))
            path.chop(deleted.size());
        e.exePath = QString::fromUtf8(path);
    }
    const QString exeName = baseName(e.exePath);
    // When there is no exe path, as when the link cannot be read, the name falls back to comm.
    e.name = exeName.isEmpty() ? QString::fromUtf8(fields.comm) : exeName;
    return e;
}

// The pids of the process folders in `dir`, ascending; closes `dir`.
QList<qint32> pidsIn(DIR *dir)
{
    QList<qint32> pids;
    while (const dirent *ent = ::readdir(dir)) {
        if (const auto pid = pidFromName(ent->d_name))
            pids.append(*pid);
    }
    ::closedir(dir);
    // readdir order is unspecified; sorting gives ascending output and lets keepOnly use a binary
    // search.
    std::sort(pids.begin(), pids.end());
    return pids;
}

QList<qint32> listPids(const QString &procRoot, bool *readable)
{
    DIR *dir = ::opendir(QFile::encodeName(procRoot).constData());
    *readable = dir != nullptr;
    return dir ? pidsIn(dir) : QList<qint32>();
}

// A file under a folder opened as `dirFd`: its text, and its inode's owner
// and number, read through one open.
struct OwnedText
{
    QByteArray text;
    quint32 owner = 0;
    quint64 inode = 0;
};

std::optional<OwnedText> readWithOwner(int dirFd, const char *relative)
{
    // O_NOFOLLOW: a link in place of the file fails to open.
    const int fd = ::openat(dirFd, relative, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat st = {};
    QByteArray out;
    bool failed = ::fstat(fd, &st) != 0;
    char buffer[4096];
    // Reading stops once 64 KiB or more has been gathered; the last read may pass that by up to
    // one buffer.
    while (!failed && out.size() < 64 * 1024) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        out.append(buffer, qsizetype(n));
        // A proc file hands over all it has in one read when it fits, and a
        // regular file comes up short only at its end: no second read to
        // find the end, which would be a third of the calls a listing makes.
        if (size_t(n) < sizeof buffer)
            break;
    }
    ::close(fd);
    // An fstat or read error discards any text read so far.
    if (failed)
        return std::nullopt;
    // The owner and inode come from the same descriptor that was read, so they describe the file
    // whose text is returned.
    return OwnedText{out, quint32(st.st_uid), quint64(st.st_ino)};
}

} // namespace

std::optional<Entry> readProcess(qint32 pid, const QString &procRoot, long pageSize)
{
    const QString dir = procRoot + QLatin1Char('/') + QString::number(pid);
    // The stat is read by path, and entryFrom reads the exe link by path too; no open descriptor
    // is shared between them.
    const std::optional<QByteArray> stat = KernelFile::read(dir + QStringLiteral("/stat"));
    if (!stat)
        return std::nullopt;
    const std::optional<StatFields> fields = parseStat(*stat);
    if (!fields)
        return std::nullopt;
    return entryFrom(pid, dir, *fields, pageSize);
}

QList<Entry> list(const QString &procRoot, long pageSize, std::optional<quint32> realUid)
{
    bool readable = false;
    const QList<qint32> pids = listPids(procRoot, &readable);
    const long page = effectivePageSize(pageSize);
    QList<Entry> out;
    out.reserve(pids.size());
    for (const qint32 pid : pids) {
        // The owner is checked first, so other users' processes cost one read.
        if (realUid) {
            const auto status = KernelFile::read(procRoot + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/status"));
            // An unreadable status or a different uid skips the process.
            if (!status || parseRealUid(*status) != realUid)
                continue;
        }
        if (auto e = readProcess(pid, procRoot, page))
            out.append(std::move(*e));
    }
    return out;
}

std::optional<quint32> OwnerCache::find(qint32 pid, quint64 startTicks, quint32 owner) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_known.constFind(pid);
    // All three must match: a reused pid with new start ticks, or a changed owner, misses.
    if (it == m_known.cend() || it->startTicks != startTicks || it->owner != owner)
        return std::nullopt;
    return it->realUid;
}

void OwnerCache::store(qint32 pid, quint64 startTicks, quint32 owner, quint32 realUid, quint64 statInode, bool listed)
{
    std::lock_guard guard(m_lock);
    // insert replaces any earlier record for the pid.
    m_known.insert(pid, {startTicks, owner, realUid, statInode, listed});
}

std::optional<OwnerCache::StatIdentity> OwnerCache::leftOut(qint32 pid) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_known.constFind(pid);
    // Only a pid stored as not listed yields its stat inode and owner for the quick recheck.
    if (it == m_known.cend() || it->listed)
        return std::nullopt;
    return StatIdentity{it->statInode, it->owner};
}

std::optional<QString> OwnerCache::findExecutable(qint32 pid, quint64 startTicks, const QByteArray &comm) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_executables.constFind(pid);
    // A differing comm misses, so a process whose name changed has its link read again.
    if (it == m_executables.cend() || it->startTicks != startTicks || it->comm != comm)
        return std::nullopt;
    return it->path;
}

void OwnerCache::storeExecutable(qint32 pid, quint64 startTicks, const QByteArray &comm, const QString &path)
{
    std::lock_guard guard(m_lock);
    m_executables.insert(pid, {startTicks, comm, path});
}

void OwnerCache::keepOnly(const QList<qint32> &pids)
{
    // `pids` is sorted (listPids).
    const auto gone = [&pids](qint32 pid) { return !std::binary_search(pids.cbegin(), pids.cend(), pid); };
    std::lock_guard guard(m_lock);
    // Both maps are pruned by the same test.
    m_known.removeIf([&](const auto &it) { return gone(it.key()); });
    m_executables.removeIf([&](const auto &it) { return gone(it.key()); });
}

qsizetype OwnerCache::size() const
{
    std::lock_guard guard(m_lock);
    // Counts only the owner records, not the executable records.
    return m_known.size();
}

QList<Entry> list(const QString &procRoot, long pageSize, quint32 realUid, OwnerCache &cache)
{
    // Every file is opened relative to the open root: a listing opens one
    // file per process, and each would otherwise walk the root's path again.
    const int rootFd = ::open(QFile::encodeName(procRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return {};
    // The duplicate exists because closedir in pidsIn closes the descriptor that fdopendir took,
    // while rootFd must stay open for the openat and fstatat calls below.
    const int listFd = ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    DIR *dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        // When fdopendir fails, listFd is still ours to close.
        if (listFd >= 0)
            ::close(listFd);
        ::close(rootFd);
        return {};
    }
    const QList<qint32> pids = pidsIn(dir);

    const long page = effectivePageSize(pageSize);
    QList<Entry> out;
    out.reserve(pids.size());
    // The longest int pid with "/status" and its terminator fits in 32 bytes.
    char stat[32];
    char status[32];
    for (const qint32 pid : pids) {
        std::snprintf(stat, sizeof stat, "%d/stat", int(pid));
        // A pid left out on the last pass costs one fstatat now. A failure means the process has
        // ended. The same inode and owner mean the same process and it is skipped again. Anything
        // else makes it be read afresh.
        if (const auto known = cache.leftOut(pid)) {
            struct stat st = {};
            if (::fstatat(rootFd, stat, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // ended
            if (quint64(st.st_ino) == known->inode && quint32(st.st_uid) == known->owner)
                continue;
        }
        const std::optional<OwnedText> text = readWithOwner(rootFd, stat);
        if (!text)
            continue;
        const std::optional<StatFields> fields = parseStat(text->text);
        if (!fields)
            continue;
        const quint32 owner = text->owner;
        // Without start ticks, the cache is never consulted and status is always read.
        std::optional<quint32> uid = fields->startTicks ? cache.find(pid, *fields->startTicks, owner) : std::nullopt;
        if (!uid) {
            std::snprintf(status, sizeof status, "%d/status", int(pid));
            const auto statusText = readWithOwner(rootFd, status);
            uid = statusText ? parseRealUid(statusText->text) : std::nullopt;
        }
        // A uid that could not be read never equals realUid, so such a process is not listed.
        const bool listed = uid == realUid && !(fields->flags & kKernelThreadFlag);
        // Processes that are not listed are stored too, so that leftOut can skip them on the next
        // pass.
        if (uid && fields->startTicks)
            cache.store(pid, *fields->startTicks, owner, *uid, text->inode, listed);
        if (!listed)
            continue;
        std::optional<QString> exe = fields->startTicks ? cache.findExecutable(pid, *fields->startTicks, fields->comm)
                                                        : std::nullopt;
        // The folder path is only built when the link must be read.
        const QString dir = exe ? QString() : procRoot + QLatin1Char('/') + QString::number(pid);
        Entry e = entryFrom(pid, dir, *fields, page, exe);
        // An empty path, when the link could not be read, is stored as well, and later passes
        // reuse it without reading the link again.
        if (!exe && fields->startTicks)
            cache.storeExecutable(pid, *fields->startTicks, fields->comm, e.exePath);
        out.append(std::move(e));
    }
    ::close(rootFd);
    // Pruning uses every pid seen in the folder, including ones skipped above, so their records
    // survive for the next pass.
    cache.keepOnly(pids);
    return out;
}

} // namespace ProcessList
