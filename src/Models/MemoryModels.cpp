/*
 * Converts raw integers to pressure levels, and derives a snapshot's available, used and
 * used-fraction figures from its page counts.
 */
#include "Models/MemoryModels.h"

std::optional<MemoryPressureLevel> memoryPressureLevelFromRaw(int raw)
{
    switch (raw) {
    case int(MemoryPressureLevel::Normal):
    case int(MemoryPressureLevel::Warning):
    case int(MemoryPressureLevel::Critical):
    case int(MemoryPressureLevel::Urgent):
        // Only the four declared raw values get here: 3 gives Critical, while 0 or 5 falls through
        // to nullopt.
        return MemoryPressureLevel(raw);
    default:
        return std::nullopt;
    }
}

quint64 MemoryInfo::availableBytes() const
{
    return freeBytes + inactiveBytes + speculativeBytes + purgeableBytes + externalBytes;
}

quint64 MemoryInfo::usedBytes() const
{
    const quint64 available = availableBytes();
    // Guards against unsigned wrap-around: 9 GB available with an 8 GB total gives 0, not a huge
    // number.
    return available > totalBytes ? 0 : totalBytes - available;
}

double MemoryInfo::usedFraction() const
{
    if (totalBytes == 0)
        return 0.0;
    return double(usedBytes()) / double(totalBytes);
}

AppMemoryInfo::AppMemoryInfo()
    : id(QUuid::createUuid())
{
}

QString AppMemoryInfo::idString() const
{
    return id.toString(QUuid::WithoutBraces);
}
