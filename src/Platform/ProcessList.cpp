#include "Platform/ProcessList.h"

#include "Platform/KernelFile.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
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

// Splits on runs of spaces; stat never uses other separators after the name.
QList<QByteArray> splitFields(const QByteArray &text)
{
    QList<QByteArray> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == '\n'))
            ++i;
        const qsizetype start = i;
        while (i < n && text[i] != ' ' && text[i] != '\n')
            ++i;
        if (i > start)
            out.append(text.mid(start, i - start));
    }
    return out;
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
    const QList<QByteArray> rest = splitFields(text.mid(close + 1));
    constexpr int kRss = 24 - 3;
    if (rest.size() <= kRss || rest[0].size() != 1)
        return std::nullopt;
    f.state = rest[0][0];

    const auto ppid = parseNumber<qint32>(rest[4 - 3]);
    const auto flags = parseNumber<quint32>(rest[9 - 3]);
    const auto utime = parseNumber<quint64>(rest[14 - 3]);
    const auto stime = parseNumber<quint64>(rest[15 - 3]);
    const auto threads = parseNumber<qint32>(rest[20 - 3]);
    const auto vsize = parseNumber<quint64>(rest[23 - 3]);
    const auto rss = parseNumber<qint64>(rest[kRss]);
    if (!ppid || !flags || !utime || !stime || !threads || !vsize || !rss)
        return std::nullopt;
    f.ppid = *ppid;
    f.flags = *flags;
    f.utimeTicks = *utime;
    f.stimeTicks = *stime;
    f.threads = *threads;
    f.virtualBytes = *vsize;
    f.rssPages = *rss > 0 ? quint64(*rss) : 0;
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

std::optional<Entry> readProcess(qint32 pid, const QString &procRoot, long pageSize)
{
    const QString dir = procRoot + QLatin1Char('/') + QString::number(pid);
    const std::optional<QByteArray> stat = KernelFile::read(dir + QStringLiteral("/stat"));
    if (!stat)
        return std::nullopt;
    const std::optional<StatFields> fields = parseStat(*stat);
    if (!fields)
        return std::nullopt;

    Entry e;
    e.pid = pid;
    e.comm = QString::fromUtf8(fields->comm);
    e.state = fields->state;
    e.ppid = fields->ppid;
    e.threads = fields->threads;
    e.virtualBytes = fields->virtualBytes;
    e.utimeTicks = fields->utimeTicks;
    e.stimeTicks = fields->stimeTicks;
    e.kernelThread = (fields->flags & kKernelThreadFlag) != 0;

    const quint64 page = quint64(effectivePageSize(pageSize));
    // A hostile or corrupt rss cannot wrap around.
    e.rssBytes = fields->rssPages > UINT64_MAX / page ? UINT64_MAX : fields->rssPages * page;

    if (const auto target = readLink(QFile::encodeName(dir + QStringLiteral("/exe")))) {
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

QList<Entry> list(const QString &procRoot, long pageSize, std::optional<quint32> realUid)
{
    QList<qint32> pids;
    DIR *dir = ::opendir(QFile::encodeName(procRoot).constData());
    if (!dir)
        return {};
    while (const dirent *ent = ::readdir(dir)) {
        if (const auto pid = pidFromName(ent->d_name))
            pids.append(*pid);
    }
    ::closedir(dir);
    std::sort(pids.begin(), pids.end());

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

} // namespace ProcessList
