#pragma once

#include <QString>

#include <optional>

// The system battery from <sysRoot>/class/power_supply: the first supply (in
// name order) of type "Battery" whose scope is not "Device" (a mouse's or a
// headset's battery is not the machine's).
struct Battery
{
    double level = 100;       // percent of full charge
    bool charging = false;    // status "Charging"
    double timeRemaining = 0; // hours to empty (to full while charging); 0 when unknown

    // nullopt when the machine has no such battery.
    static std::optional<Battery> read(const QString &sysRoot = QStringLiteral("/sys"));
};
