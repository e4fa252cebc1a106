/*
 * Holds the root volume's used and total bytes and works out the card's share, texts and warning
 * flag on each read. Both setters emit the one changed signal, which covers every derived
 * property.
 */
#include "Engine/StorageBarViewModel.h"

#include "Engine/Formatter.h"

#include "Platform/Format.h"

StorageBarViewModel::StorageBarViewModel(QObject *parent)
    : QObject(parent)
{
}

void StorageBarViewModel::setUsed(qint64 bytes)
{
    if (bytes == m_used)
        return;
    m_used = bytes;
    emit changed();
}

void StorageBarViewModel::setCapacity(qint64 bytes)
{
    if (bytes == m_capacity)
        return;
    m_capacity = bytes;
    emit changed();
}

double StorageBarViewModel::percentOf(qint64 used, qint64 capacity)
{
    if (capacity < 1)
        return 0;
    return double(used) / double(capacity);
}

QString StorageBarViewModel::usageTextOf(qint64 used, qint64 capacity)
{
    // Decimal gigabytes: 250e9 of 500e9 prints "250 GB / 500 GB", and 1.6e9 rounds to "2 GB".
    return Format::printf("%.0f GB / %.0f GB", double(used) / 1e9, double(capacity) / 1e9);
}

QString StorageBarViewModel::percentTextOf(double percent)
{
    return Formatter::percentText(percent);
}

bool StorageBarViewModel::isCriticalPercent(double percent)
{
    return percent > 0.85;
}
