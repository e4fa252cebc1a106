/*
 * Resolves a colour key by searching the theme table, then the system palette, then white, black
 * and clear; the first match wins. named() wraps find() with a warning and a transparent fallback,
 * and themeKeys() lists the theme table in order.
 */
#include "Utilities/TidewispPalette.h"

#include "Platform/SystemColors.h"

#include <QtDebug>

#include <array>

namespace {

// Channels are fractions from 0 to 1, turned into a colour by QColor::fromRgbF.
struct ThemeColor
{
    const char *key;
    double red, green, blue, alpha;
};

// The theme's colours (sRGB). The foreground levels are white at the opacity
// the dark appearance gives them.
constexpr std::array<ThemeColor, 15> kTheme{{
    {"accent", 0.25, 0.45, 0.95, 1},
    {"accentLight", 0.35, 0.55, 1.0, 1},
    {"success", 0.2, 0.8, 0.55, 1},
    {"warning", 1.0, 0.65, 0.15, 1},
    {"danger", 0.95, 0.3, 0.35, 1},
    {"textPrimary", 1, 1, 1, 1},
    {"textSecondary", 1, 1, 1, 0.65},
    {"textMuted", 1, 1, 1, 0.4},
    {"windowBackground", 0.1, 0.15, 0.25, 0.95},
    // The system's secondary and tertiary foreground styles and its separator.
    {"secondaryForeground", 1, 1, 1, 0.55},
    {"tertiaryForeground", 1, 1, 1, 0.25},
    {"separator", 1, 1, 1, 0.1},
    // The faint white fills cards, tracks and fields are drawn with.
    {"fillFaint", 1, 1, 1, 0.04},
    {"fillSubtle", 1, 1, 1, 0.06},
    {"fillMedium", 1, 1, 1, 0.08},
}};

std::optional<QColor> plainColor(const QString &key)
{
    if (key == QLatin1String("white"))
        return QColor(0xFF, 0xFF, 0xFF);
    if (key == QLatin1String("black"))
        return QColor(0, 0, 0);
    if (key == QLatin1String("clear"))
        return QColor(Qt::transparent);
    return std::nullopt;
}

} // namespace

TidewispPalette::TidewispPalette(QObject *parent)
    : QObject(parent)
{
}

std::optional<QColor> TidewispPalette::find(const QString &key)
{
    for (const ThemeColor &c : kTheme) {
        // The comparison is exact and case-sensitive, and a theme key that is also a system colour
        // name shadows it.
        if (key == QLatin1String(c.key))
            return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
    }
    // System entries are built with QColor's red, green, blue constructor, so they are opaque.
    for (const SystemColors::Color &c : SystemColors::all()) {
        if (key == QLatin1String(c.name))
            return QColor(c.red, c.green, c.blue);
    }
    return plainColor(key);
}

QColor TidewispPalette::named(const QString &key) const
{
    if (const std::optional<QColor> color = find(key))
        return *color;
    // An empty key is printed as a pair of quotes, so the warning still shows what was asked for.
    qWarning().noquote() << "TidewispPalette: no colour is named" << (key.isEmpty() ? QStringLiteral("\"\"") : key);
    return QColor(Qt::transparent);
}

QStringList TidewispPalette::themeKeys()
{
    QStringList keys;
    for (const ThemeColor &c : kTheme)
        keys.append(QString::fromLatin1(c.key));
    return keys;
}
