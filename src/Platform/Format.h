#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdarg>

// Number and byte-count texts. Independent of the process locale: Qt sets the
// C locale from the environment, and a bare snprintf would then print "1,5".
namespace Format {

// printf with glibc's rules (rounding to nearest on the binary value, so 2.5
// gives "2" for "%.0f") and the "C" locale (always a decimal point), whatever
// LC_ALL says. Thread-safe. "%s" arguments are UTF-8 `const char *`.
QString printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
QString vprintf(const char *format, va_list args) __attribute__((format(printf, 1, 0)));

enum class ByteStyle {
    File,   // 1000-based (disk sizes)
    Memory, // 1024-based (RAM)
};

// The system byte-count text: 0 gives "Zero KB"; below one KB "1 byte" or
// "N bytes"; then KB with no decimals, MB with one, GB and TB with two,
// rounded like printf with trailing zeros dropped ("245.1 GB", "2 GB").
// Negative counts keep their sign ("-5 bytes", "-1.5 MB").
QString byteCount(qint64 bytes, ByteStyle style = ByteStyle::File);

} // namespace Format
