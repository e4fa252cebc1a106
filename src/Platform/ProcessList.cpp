#include "Platform/ProcessList.h"

#include "Platform/KernelFile.h"

#include <QFile>

#include <algorithm>
#include <charconv>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProcessList {

namespace {

using KernelFile::parseNumber;

constexpr quint32 kKernelThreadFlag = 0x00200000; // PF_KTHREAD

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
    for (const char *c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
    }
    const auto pid = parseNumber<qint32>(QByteArray(name));
    if (!pid || *pid <= 0)
        return std::nullopt;
    return pid;
}

// readlink(2) into a buffer that grows until the target fits.
std::optional<QByteArray> readLink(const QByteArray &path)
{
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
    if (found <= kRss || rest[0].end - rest[0].begin != 1)
        return std::nullopt;
    f.state = *rest[0].begin;

    const auto number = [&rest]<typename T>(int field, T &out) {
        const Span s = rest[field - 3];
        const auto [ptr, ec] = std::from_chars(s.begin, s.end, out);
        return ec == std::errc() && ptr == s.end;
    };
    qint64 rss = 0;
    if (!number(4, f.ppid) || !number(9, f.flags) || !number(14, f.utimeTicks) || !number(15, f.stimeTicks)
        || !number(20, f.threads) || !number(23, f.virtualBytes) || !number(24, rss))
        return std::nullopt;
    f.rssPages = rss > 0 ? quint64(rss) : 0;
    quint64 start = 0;
    if (number(22, start))
        f.startTicks = start;
    return f;
}

std::optional<quint32> parseRealUid(const QByteArray &statusText)
{
    static const QByteArray key("Uid:");
    qsizetype at = statusText.startsWith(key) ? 0 : statusText.indexOf("\n" + key);
    if (at < 0)
        return std::nullopt;
    if (at > 0)
        ++at; // past the line end
    qsizetype i = at + key.size();
    const qsizetype n = statusText.size();
    while (i < n && (statusText[i] == '\t' || statusText[i] == ' '))
        ++i;
    const qsizetype start = i;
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
    e.comm = QString::fromUtf8(fields.comm);
    e.state = fields.state;
    e.ppid = fields.ppid;
    e.threads = fields.threads;
    e.virtualBytes = fields.virtualBytes;
    e.utimeTicks = fields.utimeTicks;
    e.stimeTicks = fields.stimeTicks;
    e.kernelThread = (fields.flags & kKernelThreadFlag) != 0;

    const quint64 page = quint64(effectivePageSize(pageSize));
    // A hostile or corrupt rss cannot wrap around.
    e.rssBytes = fields.rssPages > UINT64_MAX / page ? UINT64_MAX : fields.rssPages * page;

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
    e.name = exeName.isEmpty() ? e.comm : exeName;
    return e;
}

QList<qint32> listPids(const QString &procRoot, bool *readable)
{
    QList<qint32> pids;
    DIR *dir = ::opendir(QFile::encodeName(procRoot).constData());
    *readable = dir != nullptr;
    if (!dir)
        return pids;
    while (const dirent *ent = ::readdir(dir)) {
        if (const auto pid = pidFromName(ent->d_name))
            pids.append(*pid);
    }
    ::closedir(dir);
    std::sort(pids.begin(), pids.end());
    return pids;
}

// The text of a file and the owner of its inode, read through one open.
std::optional<std::pair<QByteArray, quint32>> readWithOwner(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st = {};
    QByteArray out;
    bool failed = ::fstat(fd, &st) != 0;
    char buffer[4096];
    while (!failed && out.size() < 64 * 1024) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        out.append(buffer, qsizetype(n));
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    return std::make_pair(out, quint32(st.st_uid));
}

} // namespace

std::optional<Entry> readProcess(qint32 pid, const QString &procRoot, long pageSize)
{
    const QString dir = procRoot + QLatin1Char('/') + QString::number(pid);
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
    if (it == m_known.cend() || it->startTicks != startTicks || it->owner != owner)
        return std::nullopt;
    return it->realUid;
}

void OwnerCache::store(qint32 pid, quint64 startTicks, quint32 owner, quint32 realUid)
{
    std::lock_guard guard(m_lock);
    m_known.insert(pid, {startTicks, owner, realUid});
}

std::optional<QString> OwnerCache::findExecutable(qint32 pid, quint64 startTicks, const QByteArray &comm) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_executables.constFind(pid);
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
    m_known.removeIf([&](const auto &it) { return gone(it.key()); });
    m_executables.removeIf([&](const auto &it) { return gone(it.key()); });
}

qsizetype OwnerCache::size() const
{
    std::lock_guard guard(m_lock);
    return m_known.size();
}

QList<Entry> list(const QString &procRoot, long pageSize, quint32 realUid, OwnerCache &cache)
{
    bool readable = false;
    const QList<qint32> pids = listPids(procRoot, &readable);
    if (!readable)
        return {};
    const long page = effectivePageSize(pageSize);
    QList<Entry> out;
    out.reserve(pids.size());
    for (const qint32 pid : pids) {
        const QString dir = procRoot + QLatin1Char('/') + QString::number(pid);
        const auto stat = readWithOwner(QFile::encodeName(dir + QStringLiteral("/stat")));
        if (!stat)
            continue;
        const std::optional<StatFields> fields = parseStat(stat->first);
        if (!fields)
            continue;
        const quint32 owner = stat->second;
        std::optional<quint32> uid = fields->startTicks ? cache.find(pid, *fields->startTicks, owner) : std::nullopt;
        if (!uid) {
            const auto status = KernelFile::read(dir + QStringLiteral("/status"));
            uid = status ? parseRealUid(*status) : std::nullopt;
            if (uid && fields->startTicks)
                cache.store(pid, *fields->startTicks, owner, *uid);
        }
        if (uid != realUid)
            continue;
        std::optional<QString> exe = fields->startTicks ? cache.findExecutable(pid, *fields->startTicks, fields->comm)
                                                        : std::nullopt;
        Entry e = entryFrom(pid, dir, *fields, page, exe);
        if (!exe && fields->startTicks)
            cache.storeExecutable(pid, *fields->startTicks, fields->comm, e.exePath);
        out.append(std::move(e));
    }
    cache.keepOnly(pids);
    return out;
}

} // namespace ProcessList
