#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// Records of the memory service: a memory snapshot with its pressure level,
// one process, and one application group of processes.

namespace MemoryModels {
Q_NAMESPACE

// How hard the kernel is working to find memory. Raw values are fixed (1 to 4)
// because callers store and compare them as integers.
enum class MemoryPressureLevel : int {
    Normal = 1,
    Warning = 2,
    Critical = 3,
    Urgent = 4,
};
Q_ENUM_NS(MemoryPressureLevel)

} // namespace MemoryModels

using MemoryModels::MemoryPressureLevel;

// The level with raw value `raw`, or nullopt when no level has that value.
std::optional<MemoryPressureLevel> memoryPressureLevelFromRaw(int raw);

// A snapshot of the machine's memory; every count is in bytes.
struct MemoryInfo
{
    Q_GADGET
    Q_PROPERTY(quint64 totalBytes MEMBER totalBytes)
    Q_PROPERTY(quint64 freeBytes MEMBER freeBytes)
    Q_PROPERTY(quint64 activeBytes MEMBER activeBytes)
    Q_PROPERTY(quint64 inactiveBytes MEMBER inactiveBytes)
    Q_PROPERTY(quint64 wiredBytes MEMBER wiredBytes)
    Q_PROPERTY(quint64 compressedBytes MEMBER compressedBytes)
    Q_PROPERTY(quint64 speculativeBytes MEMBER speculativeBytes)
    Q_PROPERTY(quint64 purgeableBytes MEMBER purgeableBytes)
    Q_PROPERTY(quint64 externalBytes MEMBER externalBytes)
    Q_PROPERTY(MemoryModels::MemoryPressureLevel pressureLevel MEMBER pressureLevel)
    Q_PROPERTY(quint64 availableBytes READ availableBytes)
    Q_PROPERTY(quint64 usedBytes READ usedBytes)
    Q_PROPERTY(double usedFraction READ usedFraction)

public:
    quint64 totalBytes = 0;
    quint64 freeBytes = 0;
    quint64 activeBytes = 0;
    quint64 inactiveBytes = 0;
    quint64 wiredBytes = 0;
    quint64 compressedBytes = 0;
    quint64 speculativeBytes = 0;
    quint64 purgeableBytes = 0;
    quint64 externalBytes = 0;
    MemoryPressureLevel pressureLevel = MemoryPressureLevel::Normal;

    // Memory applications can have: free + inactive + speculative + purgeable
    // + external. Every page shows and compares this one figure.
    quint64 availableBytes() const;
    // total - available, 0 when available exceeds total.
    quint64 usedBytes() const;
    // used / total, 0 when total is 0.
    double usedFraction() const;

    bool operator==(const MemoryInfo &) const = default;
};

// One running process as the process list reports it.
struct RawProcessInfo
{
    Q_GADGET
    Q_PROPERTY(qint32 pid MEMBER pid)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(quint64 rss MEMBER rss)
    Q_PROPERTY(quint64 virtualSize MEMBER virtualSize)
    Q_PROPERTY(qint32 threads MEMBER threads)
    Q_PROPERTY(QString path MEMBER path)

public:
    qint32 pid = 0;
    QString name;
    quint64 rss = 0;          // resident bytes
    quint64 virtualSize = 0;  // virtual bytes
    qint32 threads = 0;
    QString path;             // the executable's full path, "" when unreadable

    bool operator==(const RawProcessInfo &) const = default;
};

// One application: the processes that share a group key, with their summed
// resident memory. Every record gets a fresh id, so two lists never share ids.
struct AppMemoryInfo
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QString idString READ idString)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(quint64 totalRSS MEMBER totalRSS)
    Q_PROPERTY(int processCount MEMBER processCount)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QList<RawProcessInfo> processes MEMBER processes)

public:
    AppMemoryInfo();

    QUuid id;
    QString name;
    std::optional<QString> bundleID;   // never known on this system
    quint64 totalRSS = 0;
    int processCount = 0;
    QString icon;                      // symbol name
    QList<RawProcessInfo> processes;   // most resident first

    // The id as text, for views that key rows by string.
    QString idString() const;
};

Q_DECLARE_METATYPE(MemoryInfo)
Q_DECLARE_METATYPE(RawProcessInfo)
Q_DECLARE_METATYPE(AppMemoryInfo)
