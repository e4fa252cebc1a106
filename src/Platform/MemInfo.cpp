#include "Platform/MemInfo.h"

#include "Platform/KernelFile.h"

#include <QList>

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace MemInfo {

namespace {

quint64 saturatingAdd(quint64 a, quint64 b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

} // namespace

std::optional<QHash<QByteArray, quint64>> readFields(const QString &procRoot)
{
    const std::optional<QByteArray> text = KernelFile::read(procRoot + QStringLiteral("/meminfo"));
    if (!text)
        return std::nullopt;

    QHash<QByteArray, quint64> fields;
    for (const QByteArray &line : text->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        if (key.isEmpty() || parts.isEmpty() || parts.size() > 2)
            continue;
        const std::optional<quint64> number = KernelFile::parseNumber<quint64>(parts[0]);
        if (!number)
            continue;
        if (parts.size() == 2) {
            if (parts[1] != "kB")
                continue;
            fields.insert(key, *number > UINT64_MAX / 1024 ? UINT64_MAX : *number * 1024);
        } else {
            fields.insert(key, *number);
        }
    }
    if (fields.isEmpty())
        return std::nullopt;
    return fields;
}

Counters countersFromFields(const QHash<QByteArray, quint64> &fields)
{
    const auto get = [&](const char *key) { return fields.value(QByteArray(key), 0); };

    Counters c;
    c.total = get("MemTotal");
    c.active = saturatingAdd(get("Active(anon)"), get("Inactive(anon)"));
    c.wired = saturatingAdd(saturatingAdd(get("Unevictable"), get("SUnreclaim")),
                            saturatingAdd(get("KernelStack"), get("PageTables")));
    c.compressed = get("Zswap");

    // The available pools are clipped in order against what is left of the
    // total, so callers that add them up never see more than the machine has.
    quint64 left = c.total;
    const auto take = [&left](quint64 value) {
        const quint64 taken = std::min(value, left);
        left -= taken;
        return taken;
    };
    c.free = take(get("MemFree"));
    c.inactive = take(get("Inactive(file)"));
    c.speculative = 0;
    c.purgeable = take(get("SReclaimable"));
    c.external = take(get("Active(file)"));

    if (fields.contains("MemAvailable"))
        c.memAvailable = std::min(get("MemAvailable"), c.total);
    return c;
}

std::optional<Counters> readCounters(const QString &procRoot)
{
    const auto fields = readFields(procRoot);
    if (!fields)
        return std::nullopt;
    return countersFromFields(*fields);
}

std::optional<double> readPressureSomeAvg10(const QString &procRoot)
{
    const std::optional<QByteArray> text = KernelFile::read(procRoot + QStringLiteral("/pressure/memory"));
    if (!text)
        return std::nullopt;
    for (const QByteArray &line : text->split('\n')) {
        if (!line.startsWith("some "))
            continue;
        for (const QByteArray &part : line.split(' ')) {
            if (!part.startsWith("avg10="))
                continue;
            bool ok = false;
            const double value = part.mid(6).toDouble(&ok);
            if (!ok || !std::isfinite(value))
                return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

long systemPageSize()
{
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? size : 4096;
}

} // namespace MemInfo
