#pragma once

#include <QColor>

// The system's standard colours in the dark appearance: one palette for the
// engines' records (category colours) and the views.
namespace SystemColors {

QColor orange(); // #FF9F0A
QColor red();    // #FF453A
QColor green();  // #30D158
QColor blue();   // #0A84FF
QColor yellow(); // #FFD60A
QColor teal();   // #40C8E0
QColor purple(); // #BF5AF2
QColor pink();   // #FF375F
QColor indigo(); // #5E5CE6
QColor brown();  // #AC8E68
QColor gray();   // #98989D
QColor cyan();   // #64D2FF
QColor mint();   // #63E6E2

} // namespace SystemColors
