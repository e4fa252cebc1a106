#pragma once

#include <QByteArray>
#include <QString>

#include <charconv>
#include <optional>

// Reads small files of the kernel's pseudo filesystems (/proc, /sys) whole.
// Their reported size is 0 or a page, so they are read until end of file
// instead of by size; plain system calls keep a walk over every process cheap.
namespace KernelFile {

// The file's bytes, or nullopt when it cannot be opened or read. Reading
// stops at `limit` bytes.
std::optional<QByteArray> read(const QString &path, qsizetype limit = 1 << 20);

// The file's first line without its line end and surrounding white space, or
// nullopt when it cannot be read.
std::optional<QByteArray> readLine(const QString &path);

// The file's first line as a signed 64-bit decimal number, or nullopt when it
// cannot be read or is not a number.
std::optional<qint64> readInteger(const QString &path);

// Same as read() with a path already encoded for the file system.
std::optional<QByteArray> readEncoded(const char *path, qsizetype limit = 1 << 20);

// The whole of `field` as a decimal number of type T: nullopt when it is empty,
// holds anything but digits (and a leading '-' where T is signed), white space
// included, or does not fit in T.
template<typename T>
std::optional<T> parseNumber(const QByteArray &field)
{
    T value{};
    const char *begin = field.constData();
    const char *end = begin + field.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace KernelFile
