/*
 * Reads each colour from the SystemColors table on every call and hands it to QML as a QColor.
 * safetyColor() picks red, orange or green from a rating through those same getters.
 */
#include "Utilities/SystemPalette.h"

#include "Models/Models.h"
#include "Platform/SystemColors.h"

namespace {
// Alpha is left at its default, so every palette colour is opaque.
QColor toColor(const SystemColors::Color &c)
{
    return QColor(c.red, c.green, c.blue);
}
} // namespace

SystemPalette::SystemPalette(QObject *parent)
    : QObject(parent)
{
}

QColor SystemPalette::orange() const { return toColor(SystemColors::orange()); }
QColor SystemPalette::red() const { return toColor(SystemColors::red()); }
QColor SystemPalette::green() const { return toColor(SystemColors::green()); }
QColor SystemPalette::blue() const { return toColor(SystemColors::blue()); }
QColor SystemPalette::yellow() const { return toColor(SystemColors::yellow()); }
QColor SystemPalette::teal() const { return toColor(SystemColors::teal()); }
QColor SystemPalette::purple() const { return toColor(SystemColors::purple()); }
QColor SystemPalette::pink() const { return toColor(SystemColors::pink()); }
QColor SystemPalette::indigo() const { return toColor(SystemColors::indigo()); }
QColor SystemPalette::brown() const { return toColor(SystemColors::brown()); }
QColor SystemPalette::gray() const { return toColor(SystemColors::gray()); }
QColor SystemPalette::cyan() const { return toColor(SystemColors::cyan()); }
QColor SystemPalette::mint() const { return toColor(SystemColors::mint()); }

QColor SystemPalette::safetyColor(int level) const
{
    // The int is cast without a range check; any value matching no case falls through to green, as
    // Safe does.
    switch (static_cast<SafetyLevel>(level)) {
    case SafetyLevel::Unsafe:
        return red();
    case SafetyLevel::Caution:
        return orange();
    case SafetyLevel::Safe:
        break;
    }
    return green();
}
