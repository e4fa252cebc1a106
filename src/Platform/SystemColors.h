#pragma once

#include <QString>
#include <QtGlobal>

#include <span>

// The system's standard colours in the dark appearance: the one palette of the
// engines' records (category colours) and, through the kit's `SystemColors`
// QML singleton, of the views. Plain values, so the engines need no GUI library.
namespace SystemColors {

struct Color
{
    const char *name; // the palette's name: "orange", "red", ...
    quint8 red, green, blue;

    // "#RRGGBB", which QML reads as a colour.
    QString hex() const;
};

Color orange(); // #FF9F0A
Color red();    // #FF453A
Color green();  // #30D158
Color blue();   // #0A84FF
Color yellow(); // #FFD60A
Color teal();   // #40C8E0
Color purple(); // #BF5AF2
Color pink();   // #FF375F
Color indigo(); // #5E5CE6
Color brown();  // #AC8E68
Color gray();   // #98989D
Color cyan();   // #64D2FF
Color mint();   // #63E6E2

// Every colour above, in that order.
std::span<const Color> all();

} // namespace SystemColors
