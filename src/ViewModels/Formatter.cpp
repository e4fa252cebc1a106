/*
 * Formatting helpers for the interface, each passing straight to Format with a fixed pattern or
 * byte style.
 */
#include "ViewModels/Formatter.h"

#include "Platform/Format.h"

Formatter::Formatter(QObject *parent)
    : QObject(parent)
{
}

QString Formatter::percentText(double fraction)
{
    // A fraction of 0.456 prints as "46%".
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
