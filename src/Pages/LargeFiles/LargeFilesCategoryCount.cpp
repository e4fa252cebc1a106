/*
 * Derives each chip text from the three stored fields on every call: title, symbol and colour key
 * from the global FileCategory helpers, the count and the file-style size through plain
 * formatting.
 */
#include "Pages/LargeFiles/LargeFilesCategoryCount.h"

#include "Platform/Format.h"

QString LargeFilesCategoryCount::title() const
{
    return ::rawValue(category);
}

QString LargeFilesCategoryCount::icon() const
{
    return ::icon(category);
}

QString LargeFilesCategoryCount::colorKey() const
{
    return ::colorKey(category);
}

QString LargeFilesCategoryCount::countText() const
{
    return QString::number(count);
}

QString LargeFilesCategoryCount::totalSizeText() const
{
    return Format::byteCount(totalBytes, Format::ByteStyle::File);
}
