/*
 * Holds the thirteen palette colours in one constant table. Each named accessor returns a fixed
 * entry by index, and all() gives the whole table as a span, so the accessors' indexes and the
 * table's order must stay matched.
 */
#include "Platform/SystemColors.h"

#include <array>

namespace SystemColors {

namespace {
constexpr std::array<Color, 13> kPalette{{
    {"orange", 0xFF, 0x9F, 0x0A},
    {"red", 0xFF, 0x45, 0x3A},
    {"green", 0x30, 0xD1, 0x58},
    {"blue", 0x0A, 0x84, 0xFF},
    {"yellow", 0xFF, 0xD6, 0x0A},
    {"teal", 0x40, 0xC8, 0xE0},
    {"purple", 0xBF, 0x5A, 0xF2},
    {"pink", 0xFF, 0x37, 0x5F},
    {"indigo", 0x5E, 0x5C, 0xE6},
    {"brown", 0xAC, 0x8E, 0x68},
    {"gray", 0x98, 0x98, 0x9D},
    {"cyan", 0x64, 0xD2, 0xFF},
    {"mint", 0x63, 0xE6, 0xE2},
}};
} // namespace

QString Color::hex() const
{
    // Each channel becomes two hex digits padded with zero, then the whole text is upper-cased: a
    // channel of 10 gives "0A", not "a".
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

Color orange() { return kPalette[0]; }
Color red() { return kPalette[1]; }
Color green() { return kPalette[2]; }
Color blue() { return kPalette[3]; }
Color yellow() { return kPalette[4]; }
Color teal() { return kPalette[5]; }
Color purple() { return kPalette[6]; }
Color pink() { return kPalette[7]; }
Color indigo() { return kPalette[8]; }
Color brown() { return kPalette[9]; }
Color gray() { return kPalette[10]; }
Color cyan() { return kPalette[11]; }
Color mint() { return kPalette[12]; }

std::span<const Color> all() { return kPalette; }

} // namespace SystemColors
