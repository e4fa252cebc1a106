#pragma once

#include "Models/AppProcessInfo.h"
#include "Pages/Monitor/MonitorBarSegment.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How the Monitor page words and colours its figures: the status words and
// colours of the sensor cards, the texts of the gauge and info cards. Colours
// are TidewispTheme colour names ("success", "accent", "warning", "danger",
// "accentLight"), which QML turns into the theme's colours.
//
// The words are the page's own and English in both languages. The numbers
// are printed with Format::printf (C rounding, always a decimal point).
// Pure functions: any thread, no state; the QML singleton forwards to them.
class MonitorDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit MonitorDisplay(QObject *parent = nullptr);

    // Temperature t in degrees Celsius; below 0 there is no reading.
    // "Cool" below 45, "Normal" below 65, "Warm" below 80, else "Hot"
    // (a NaN reads "Hot"; callers ask only with a reading).
    static QString tempStatus(double t);
    // "success" below 45, "accent" below 65, "warning" below 80, else "danger".
    static QString tempColor(double t);
    // "%.0f°C" from 0 up (44.9 gives "45°C"), "N/A" below 0 or for NaN.
    static QString temperatureValue(double t);
    // tempStatus from 0 up, "Not available" below 0 or for NaN.
    static QString temperatureSubtitle(double t);

    // Fan speed n in revolutions per minute: "Quiet" below 2000, "Normal"
    // below 4000, else "High".
    static QString fanStatus(int rpm);
    // The whole number and " RPM" (no digit grouping: "12000 RPM") from 1 up,
    // "N/A" below 1.
    static QString fanValue(int rpm);
    // fanStatus from 1 up, "Not available" below 1.
    static QString fanSubtitle(int rpm);

    // The charge as "%.0f%%".
    static QString batteryValue(double level);
    // "Charging" while charging, whatever the hours; else "%.1f hrs remaining".
    static QString batterySubtitle(bool charging, double hours);
    // "success" above 20 %, "danger" at 20 % and below.
    static QString batteryColor(double level);

    // Detail rows and footer of the gauge cards: "%.1f%%", "%.1f GB",
    // "%.1f GB available".
    static QString percentDetail(double percent);
    static QString gigabyteDetail(double gigabytes);
    static QString availableLabel(double gigabytes);

    // The number inside a gauge ring: "%.0f", not clamped (130 reads "130").
    static QString gaugeNumber(double value);
    // The filled share of a gauge ring: value / maxValue, at most 1, with no
    // lower bound; 0 when maxValue is not above 0 (or either is NaN).
    static double gaugeProgress(double value, double maxValue);
    // The core-count badge: "8 cores".
    static QString coresBadge(int cores);

    // Processes tab. The colour of a process's processor share: "success"
    // below 10, "accent" below 30, "warning" below 60, "danger" from 60 and
    // for NaN.
    static QString cpuColor(double cpuUsage);
    // Ranks 1 to 3 "accent", later ones "textMuted".
    static QString rankColor(int rank);
    // Resident memory in units of 2^20 bytes as "%.0f MB" (no grouping).
    static QString processMemory(double ramMB);
    // The filled share of a mini bar: `value` at most 1 and at least 0 (a
    // negative share draws an empty bar, not a negative width).
    static double miniBarFill(double value);
    // The "Highest CPU" card: the head's share as "%.0f%%"; "0%" for an
    // empty list.
    static QString highestCpu(const QList<AppProcessInfo> &processes);
    // A count as a plain decimal number ("10", "1234").
    static QString count(int n);

    // Network tab: the interface row's symbol, its colour and whether the
    // "Active" badge shows, by `isActive` alone.
    static QString interfaceSymbol(bool isActive);
    static QString interfaceColor(bool isActive);

    // Storage tab: "%.0f GB / %.0f GB", "%.1f GB", "%.0f GB".
    static QString storageHeader(double usedGB, double totalGB);
    static QString storageLegend(double gigabytes);
    static QString storageWhole(double gigabytes);

    // The machine's memory in decimal gigabytes, "%.0f GB" (16 x 2^30 bytes
    // read "17 GB"), as the header shows it.
    static QString totalMemoryText(quint64 bytes);

    // The storage bar's six segments laid out in a bar `barWidth` wide, 2
    // points apart from the leading edge: five of barWidth x fraction (no
    // clamping) and the free-space track taking what is left, never less
    // than 0. Fractions beyond five are ignored, missing ones count as 0.
    // When the segments and gaps are wider than the bar, the row runs past
    // its trailing end (the bar clips it there).
    using Segment = MonitorBarSegment;
    static QList<Segment> storageSegments(double barWidth, const QList<double> &fractions);
    // A row of bars laid out from the leading edge of a bar `barWidth` wide,
    // `gap` points apart: one segment of barWidth x fraction per fraction (no
    // clamping; a zero width still takes its gap), then the rest of the bar,
    // never less than 0. A row wider than the bar runs past its trailing end.
    static QList<Segment> rowSegments(double barWidth, const QList<double> &fractions, double gap);
    // For QML: the six segments of the system data, apps, documents, mail
    // and other users fractions, in that order (storageSegments).
    Q_INVOKABLE QList<MonitorBarSegment> storageBar(double barWidth, double systemData, double apps, double documents,
                                                    double mail, double otherUsers) const;

    Q_INVOKABLE QString tempColorName(double t) const { return tempColor(t); }
    Q_INVOKABLE QString cpuColorName(double cpuUsage) const { return cpuColor(cpuUsage); }
    Q_INVOKABLE QString rankColorName(int rank) const { return rankColor(rank); }
    Q_INVOKABLE QString memoryText(double ramMB) const { return processMemory(ramMB); }
    Q_INVOKABLE double miniBarShare(double value) const { return miniBarFill(value); }
    Q_INVOKABLE QString highestCpuText(const QList<AppProcessInfo> &processes) const { return highestCpu(processes); }
    Q_INVOKABLE QString countText(int n) const { return count(n); }
    Q_INVOKABLE QString interfaceSymbolName(bool isActive) const { return interfaceSymbol(isActive); }
    Q_INVOKABLE QString interfaceColorName(bool isActive) const { return interfaceColor(isActive); }
    Q_INVOKABLE QString storageHeaderText(double usedGB, double totalGB) const { return storageHeader(usedGB, totalGB); }
    Q_INVOKABLE QString storageLegendText(double gigabytes) const { return storageLegend(gigabytes); }
    Q_INVOKABLE QString storageWholeText(double gigabytes) const { return storageWhole(gigabytes); }
    Q_INVOKABLE QString temperatureText(double t) const { return temperatureValue(t); }
    Q_INVOKABLE QString temperatureCaption(double t) const { return temperatureSubtitle(t); }
    Q_INVOKABLE QString fanText(int rpm) const { return fanValue(rpm); }
    Q_INVOKABLE QString fanCaption(int rpm) const { return fanSubtitle(rpm); }
    Q_INVOKABLE QString batteryText(double level) const { return batteryValue(level); }
    Q_INVOKABLE QString batteryCaption(bool charging, double hours) const { return batterySubtitle(charging, hours); }
    Q_INVOKABLE QString batteryColorName(double level) const { return batteryColor(level); }
    Q_INVOKABLE QString percentText(double percent) const { return percentDetail(percent); }
    Q_INVOKABLE QString gigabyteText(double gigabytes) const { return gigabyteDetail(gigabytes); }
    Q_INVOKABLE QString availableText(double gigabytes) const { return availableLabel(gigabytes); }
    Q_INVOKABLE QString gaugeText(double value) const { return gaugeNumber(value); }
    Q_INVOKABLE double gaugeFill(double value, double maxValue) const { return gaugeProgress(value, maxValue); }
    Q_INVOKABLE QString coresText(int cores) const { return coresBadge(cores); }
};
