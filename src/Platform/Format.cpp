#include "Platform/Format.h"

#include <QByteArray>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace Format {

namespace {

locale_t cLocale()
{
    // Made once, never freed: uselocale() only ever borrows it.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

// Switches the calling thread to the "C" locale for its life.
class CLocaleScope
{
public:
    CLocaleScope() : m_old(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_old); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t m_old;
};

} // namespace

QString vprintf(const char *format, va_list args)
{
    if (!format)
        return {};
    CLocaleScope scope;
    char stackBuffer[256];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    if (size_t(n) < sizeof stackBuffer)
        return QString::fromUtf8(stackBuffer, n);
    QByteArray big(n + 1, Qt::Uninitialized);
    std::vsnprintf(big.data(), big.size(), format, args);
    return QString::fromUtf8(big.constData(), n);
}

QString printf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    QString s = vprintf(format, args);
    va_end(args);
    return s;
}

QString byteCount(qint64 bytes, ByteStyle style)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    const double base = style == ByteStyle::Memory ? 1024.0 : 1000.0;
    const double magnitude = std::fabs(double(bytes));
    if (magnitude < base) {
        if (bytes == 1 || bytes == -1)
            return bytes < 0 ? QStringLiteral("-1 byte") : QStringLiteral("1 byte");
        return QString::number(bytes) + QStringLiteral(" bytes");
    }

    struct Unit { const char *name; int decimals; };
    static constexpr Unit units[] = {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}};
    // One division by the unit's exact power of the base, so the value
    // rounded below is the correctly rounded quotient.
    int index = 0;
    double divisor = base;
    while (index < 3 && magnitude >= divisor * base) {
        divisor *= base;
        ++index;
    }
    double value = magnitude / divisor;
    // A value that rounds up to the next unit reads as that unit ("1 MB", not
    // "1000 KB").
    if (index < 3 && Format::printf("%.*f", units[index].decimals, value).toDouble() >= base) {
        divisor *= base;
        ++index;
        value = magnitude / divisor;
    }
    QString text = Format::printf("%.*f", units[index].decimals, value);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (bytes < 0)
        text.prepend(QLatin1Char('-'));
    return text + QLatin1Char(' ') + QLatin1String(units[index].name);
}

} // namespace Format
