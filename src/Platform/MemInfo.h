#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// Readers of the kernel's memory figures (<procRoot>/meminfo and
// <procRoot>/pressure/memory). Every reader takes the proc root so tests run
// on fixture trees.
namespace MemInfo {

// The memory counters in the terms the memory service uses, in bytes.
struct Counters
{
    quint64 total = 0;        // MemTotal
    quint64 free = 0;         // MemFree
    quint64 active = 0;       // Active(anon) + Inactive(anon)
    quint64 inactive = 0;     // Inactive(file)
    quint64 wired = 0;        // Unevictable + SUnreclaim + KernelStack + PageTables
    quint64 compressed = 0;   // Zswap, 0 when the kernel has none
    quint64 speculative = 0;  // no such pool on Linux
    quint64 purgeable = 0;    // SReclaimable
    quint64 external = 0;     // Active(file)
    // MemAvailable, the kernel's own estimate; nullopt on kernels without it.
    std::optional<quint64> memAvailable;
};

// Every "Key: value [kB]" line of <procRoot>/meminfo by key; values with the
// unit kB are converted to bytes, others (page counts) are kept as written.
// Malformed lines are skipped. nullopt when the file cannot be read or holds
// no valid line.
std::optional<QHash<QByteArray, quint64>> readFields(const QString &procRoot = QStringLiteral("/proc"));

// Maps meminfo fields to the counters above. A missing key counts 0. The pools
// that make up available memory (free, inactive, speculative, purgeable,
// external) are clipped in that order so their sum never exceeds the total, and
// memAvailable never exceeds the total either.
Counters countersFromFields(const QHash<QByteArray, quint64> &fields);

// readFields + countersFromFields; nullopt when meminfo cannot be read.
std::optional<Counters> readCounters(const QString &procRoot = QStringLiteral("/proc"));

// The "some avg10" figure of <procRoot>/pressure/memory (percent of the last
// ten seconds in which some task stalled on memory); nullopt when the file is
// missing, unreadable or malformed (kernels without pressure information).
std::optional<double> readPressureSomeAvg10(const QString &procRoot = QStringLiteral("/proc"));

// The system's page size in bytes.
long systemPageSize();

} // namespace MemInfo
