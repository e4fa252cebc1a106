/*
 * Turns raw monitor readings into display text and theme color keys. Fixed thresholds pick the
 * status words and colors. A negative or NaN temperature, or a fan speed under 1 rpm, shows as not
 * available. Each value and subtitle pair uses the same test, so the two always agree.
 */
#include "MonitorDisplay.h"

#include "Platform/Format.h"

#include <cmath>

MonitorDisplay::MonitorDisplay(QObject *parent)
    : QObject(parent)
{
}

QString MonitorDisplay::tempStatus(double t)
{
    // The bands are below 45, 45 up to 65, 65 up to 80, and 80 or more. tempColor uses the same
    // bounds, so 70 gives Warm with warning.
    if (t < 45)
        return QStringLiteral("Cool");
    if (t < 65)
        return QStringLiteral("Normal");
    if (t < 80)
        return QStringLiteral("Warm");
    return QStringLiteral("Hot");
}

QString MonitorDisplay::tempColor(double t)
{
    if (t < 45)
        return QStringLiteral("success");
    if (t < 65)
        return QStringLiteral("accent");
    if (t < 80)
        return QStringLiteral("warning");
    return QStringLiteral("danger");
}

QString MonitorDisplay::temperatureValue(double t)
{
    // The comparison is false for NaN, so a broken reading reads as none.
    if (t >= 0)
        return Format::printf("%.0f°C", t);
    return QStringLiteral("N/A");
}

QString MonitorDisplay::temperatureSubtitle(double t)
{
    if (t >= 0)
        return tempStatus(t);
    return QStringLiteral("Not available");
}

QString MonitorDisplay::fanStatus(int rpm)
{
    if (rpm < 2000)
        return QStringLiteral("Quiet");
    if (rpm < 4000)
        return QStringLiteral("Normal");
    return QStringLiteral("High");
}

QString MonitorDisplay::fanValue(int rpm)
{
    // Zero or negative rpm counts as no reading.
    if (rpm >= 1)
        return Format::printf("%d RPM", rpm);
    return QStringLiteral("N/A");
}

QString MonitorDisplay::fanSubtitle(int rpm)
{
    if (rpm >= 1)
        return fanStatus(rpm);
    return QStringLiteral("Not available");
}

QString MonitorDisplay::batteryValue(double level)
{
    return Format::printf("%.0f%%", level);
}

QString MonitorDisplay::batterySubtitle(bool charging, double hours)
{
    if (charging)
        return QStringLiteral("Charging");
    // The hours print with one decimal, so 3.46 shows as "3.5 hrs remaining".
    return Format::printf("%.1f hrs remaining", hours);
}

QString MonitorDisplay::batteryColor(double level)
{
    // A level of exactly 20 already shows danger.
    return level > 20 ? QStringLiteral("success") : QStringLiteral("danger");
}

QString MonitorDisplay::percentDetail(double percent)
{
    return Format::printf("%.1f%%", percent);
}

QString MonitorDisplay::gigabyteDetail(double gigabytes)
{
    return Format::printf("%.1f GB", gigabytes);
}

QString MonitorDisplay::availableLabel(double gigabytes)
{
    return Format::printf("%.1f GB available", gigabytes);
}

QString MonitorDisplay::gaugeNumber(double value)
{
    return Format::printf("%.0f", value);
}

double MonitorDisplay::gaugeProgress(double value, double maxValue)
{
    // The page always passes 100; a ring with no positive scale stays empty
    // rather than dividing by zero.
    if (!(maxValue > 0) || std::isnan(value))
        return 0;
    // Example: 42 over 100 gives 0.42, and 150 over 100 gives 1.5, which is capped at 1.
    const double ratio = value / maxValue;
    return ratio > 1 ? 1 : ratio;
}

QString MonitorDisplay::coresBadge(int cores)
{
    return Format::printf("%d cores", cores);
}
