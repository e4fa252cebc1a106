/*
 * Finds the machine's battery among the sysfs power supplies and fills a Battery from its
 * attributes, falling back step by step when one is missing. number reads a single integer
 * attribute; levelFromPair and hoursFromDraw work the level and the time left out of the energy or
 * charge figures when the direct attributes give nothing.
 */
#include "Platform/Battery.h"

#include "Platform/KernelFile.h"

#include <QDir>

namespace {

// One attribute of the supply folder as a double; nullopt when KernelFile::readInteger gives no
// value.
std::optional<double> number(const QString &dir, const char *attribute)
{
    const auto v = KernelFile::readInteger(dir + QLatin1Char('/') + QLatin1String(attribute));
    if (!v)
        return std::nullopt;
    return double(*v);
}

// Level from the energy (µWh) or charge (µAh) pair, when the capacity
// attribute is missing; nullopt when neither pair has a full value above 0.
std::optional<double> levelFromPair(const QString &dir, const char *now, const char *full)
{
    const auto n = number(dir, now);
    const auto f = number(dir, full);
    if (!n || !f || *f <= 0)
        return std::nullopt;
    // E.g. now 30000000 and full 50000000 give 30000000 / 50000000 * 100 = 60 percent.
    return *n / *f * 100.0;
}

// Hours to empty (or to full while charging) from the energy or charge
// figures and the present draw; nullopt when the draw is not known.
std::optional<double> hoursFromDraw(const QString &dir, bool charging, const char *now, const char *full, const char *rate)
{
    const auto n = number(dir, now);
    const auto r = number(dir, rate);
    if (!n || !r || *r <= 0)
        return std::nullopt;
    if (!charging)
        return *n / *r;
    const auto f = number(dir, full);
    if (!f || *f < *n)
        return std::nullopt;
    // While charging the time is the gap to full over the rate, e.g. (50000000 - 30000000) /
    // 10000000 = 2 hours; a full figure below the present one gives nullopt rather than a negative
    // time.
    return (*f - *n) / *r;
}

} // namespace

std::optional<Battery> Battery::read(const QString &sysRoot)
{
    const QString base = sysRoot + QStringLiteral("/class/power_supply");
    // Name order makes the choice the same on every run when several supplies qualify.
    const QStringList supplies = QDir(base).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &supply : supplies) {
        const QString dir = base + QLatin1Char('/') + supply;
        // A missing or unreadable type file reads as an empty line, so the supply is skipped.
        if (KernelFile::readLine(dir + QStringLiteral("/type")).value_or(QByteArray()) != "Battery")
            continue;
        if (KernelFile::readLine(dir + QStringLiteral("/scope")).value_or(QByteArray()) == "Device")
            continue;

        Battery b;
        // Capacity first, then the energy pair, then the charge pair; when none gives a value the
        // level keeps its default of 100.
        if (auto capacity = number(dir, "capacity"))
            b.level = *capacity;
        else if (auto energy = levelFromPair(dir, "energy_now", "energy_full"))
            b.level = *energy;
        else if (auto charge = levelFromPair(dir, "charge_now", "charge_full"))
            b.level = *charge;

        b.charging = KernelFile::readLine(dir + QStringLiteral("/status")).value_or(QByteArray()) == "Charging";

        const char *timeAttribute = b.charging ? "time_to_full_now" : "time_to_empty_now";
        // The time attributes are in seconds, e.g. 5400 gives 1.5 hours; 0 or a missing one falls
        // back to the figures and the present draw.
        if (auto seconds = number(dir, timeAttribute); seconds && *seconds > 0)
            b.timeRemaining = *seconds / 3600.0;
        else if (auto h = hoursFromDraw(dir, b.charging, "energy_now", "energy_full", "power_now"))
            b.timeRemaining = *h;
        else if (auto h = hoursFromDraw(dir, b.charging, "charge_now", "charge_full", "current_now"))
            b.timeRemaining = *h;
        // The first qualifying supply is returned even when neither a level nor a time could be
        // found.
        return b;
    }
    return std::nullopt;
}
