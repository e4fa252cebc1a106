/*
 * Turns fractions, byte counts, item counts and byte rates into display text by passing them to
 * Format's printf and byteCount helpers. Every method is static and reads no member, so the
 * instance holds no state.
 */
#include "Engine/Formatter.h"

#include "Platform/Format.h"

Formatter::Formatter(QObject *parent)
    : QObject(parent)
{
}

QString Formatter::percentText(double fraction)
{
    return Format::printf("%.0f%%", fraction * 100.0);
}

QString Formatter::byteCountText(qint64 bytes)
{
    return Format::byteCount(bytes, Format::ByteStyle::File);
}

QString Formatter::memoryText(qint64 bytes)
{
    return Format::byteCount(bytes, Format::ByteStyle::Memory);
}

QString Formatter::itemCountText(qint64 count)
{
    return Format::printf("%lld items", static_cast<long long>(count));
}

QString Formatter::rateText(quint64 bytesPerSecond)
{
    if (bytesPerSecond == 0)
        return QStringLiteral("0 B/s");
    // One division by 1024 picks the unit: 2048 B/s gives k = 2.0 and prints "2.0 KB/s", while
    // 3145728 gives k = 3072 and takes the MB branch as "3.0 MB/s".
    const double kilobytes = double(bytesPerSecond) / 1024.0;
    if (kilobytes < 1024.0)
        return Format::printf("%.1f KB/s", kilobytes);
    return Format::printf("%.1f MB/s", kilobytes / 1024.0);
}
