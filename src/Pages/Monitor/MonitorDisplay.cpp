/*
 * Turns the Monitor page's raw figures into its status words, theme colour names and printf texts,
 * and lays out its bar rows. Each threshold function is a chain of strict less-than tests, so a
 * value exactly on a boundary goes to the higher band, and a NaN fails every test and lands in the
 * last band. storageBar pads its five fractions through storageSegments into rowSegments, which
 * also lays out the tray panel's bars. QML calls the Q_INVOKABLE forwarders in the header, which
 * call these static functions.
 */
#include "MonitorDisplay.h"

#include "Models/AppProcessInfo.h"
#include "Platform/Format.h"

#include <algorithm>
#include <cmath>

MonitorDisplay::MonitorDisplay(QObject *parent)
    : QObject(parent)
{
}

QString MonitorDisplay::tempStatus(double t)
{
    // 45 reads "Normal" and 44.9 reads "Cool"; the bands match tempColor's, so the word and the
    // colour always agree.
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
    // Below 0 or NaN, so tempStatus is asked only with a reading.
    if (t >= 0)
        return tempStatus(t);
    return QStringLiteral("Not available");
}

QString MonitorDisplay::fanStatus(int rpm)
{
    // Exactly 2000 reads "Normal" and exactly 4000 "High".
    if (rpm < 2000)
        return QStringLiteral("Quiet");
    if (rpm < 4000)
        return QStringLiteral("Normal");
    return QStringLiteral("High");
}

QString MonitorDisplay::fanValue(int rpm)
{
    // 0 and negative speeds read "N/A".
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
    // Not clamped: 104.6 reads "105%".
    return Format::printf("%.0f%%", level);
}

QString MonitorDisplay::batterySubtitle(bool charging, double hours)
{
    if (charging)
        return QStringLiteral("Charging");
    return Format::printf("%.1f hrs remaining", hours);
}

QString MonitorDisplay::batteryColor(double level)
{
    // Exactly 20 and NaN both read "danger".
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
    // With a scale of 100, 50 gives 0.5 and 130 gives 1; -20 gives -0.2, since there is no lower
    // bound.
    const double ratio = value / maxValue;
    return ratio > 1 ? 1 : ratio;
}

QString MonitorDisplay::coresBadge(int cores)
{
    return Format::printf("%d cores", cores);
}

QString MonitorDisplay::cpuColor(double cpuUsage)
{
    // Exactly 10 reads "accent" and exactly 60 "danger".
    if (cpuUsage < 10)
        return QStringLiteral("success");
    if (cpuUsage < 30)
        return QStringLiteral("accent");
    if (cpuUsage < 60)
        return QStringLiteral("warning");
    return QStringLiteral("danger");
}

QString MonitorDisplay::rankColor(int rank)
{
    return rank <= 3 ? QStringLiteral("accent") : QStringLiteral("textMuted");
}

QString MonitorDisplay::processMemory(double ramMB)
{
    return Format::printf("%.0f MB", ramMB);
}

double MonitorDisplay::miniBarFill(double value)
{
    // Catches 0, negatives and NaN in one test.
    if (!(value > 0))
        return 0;
    return value > 1 ? 1 : value;
}

QString MonitorDisplay::highestCpu(const QList<AppProcessInfo> &processes)
{
    if (processes.isEmpty())
        return QStringLiteral("0%");
    // Reads only the first entry's share; the list is not searched.
    return Format::printf("%.0f%%", processes.first().cpuUsage);
}

QString MonitorDisplay::count(int n)
{
    return Format::printf("%d", n);
}

QString MonitorDisplay::interfaceSymbol(bool isActive)
{
    return isActive ? QStringLiteral("wifi") : QStringLiteral("wifi.slash");
}

QString MonitorDisplay::interfaceColor(bool isActive)
{
    return isActive ? QStringLiteral("success") : QStringLiteral("textMuted");
}

QString MonitorDisplay::storageHeader(double usedGB, double totalGB)
{
    return Format::printf("%.0f GB / %.0f GB", usedGB, totalGB);
}

QString MonitorDisplay::storageLegend(double gigabytes)
{
    return Format::printf("%.1f GB", gigabytes);
}

QString MonitorDisplay::storageWhole(double gigabytes)
{
    return Format::printf("%.0f GB", gigabytes);
}

QString MonitorDisplay::totalMemoryText(quint64 bytes)
{
    // Divides by 10^9 and rounds, so 16 x 2^30 bytes (17.18 x 10^9) reads "17 GB", whereas
    // MenuBarDisplay::physicalMemoryText divides by 2^30 and cuts, reading "/ 16 GB".
    return storageWhole(double(bytes) / 1e9);
}

QList<MonitorDisplay::Segment> MonitorDisplay::storageSegments(double barWidth, const QList<double> &fractions)
{
    constexpr int kFixed = 5;
    // Three fractions become five with two zeros appended; seven keep only the first five.
    QList<double> fixed = fractions.mid(0, kFixed);
    while (fixed.size() < kFixed)
        fixed.append(0.0);
    return rowSegments(barWidth, fixed, 2);
}

QList<MonitorDisplay::Segment> MonitorDisplay::rowSegments(double barWidth, const QList<double> &fractions, double gap)
{
    QList<Segment> segments;
    // Example: barWidth 100, fractions 0.5 and 0.2, gap 2 give (0, 50), (52, 20) and the rest at
    // 74, 26 wide.
    double x = 0;
    for (double fraction : fractions) {
        const double width = barWidth * fraction;
        segments.append({x, width});
        x += width + gap;
    }
    // The rest starts after the last gap; if the fractions and gaps pass barWidth, it sits beyond
    // the bar with width 0.
    segments.append({x, std::max(0.0, barWidth - x)});
    return segments;
}

QList<MonitorBarSegment> MonitorDisplay::storageBar(double barWidth, double systemData, double apps, double documents,
                                                    double mail, double otherUsers) const
{
    // The order fixes the segments' positions from the leading edge.
    return storageSegments(barWidth, {systemData, apps, documents, mail, otherUsers});
}
