#pragma once

#include "Models/MemoryModels.h"
#include "Pages/Monitor/MonitorBarSegment.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How the tray panel words and shares out its figures. The panel is English
// whatever the app's language; numbers are printed with Format::printf (C
// rounding, always a decimal point, no digit grouping).
// Pure functions: any thread, no state; the QML singleton forwards to them.
class MenuBarDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The panel's own colours: the CPU and storage blue (red 0.4, green 0.55,
    // blue 1.0) and the memory and download green (0.3, 0.78, 0.55).
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    // The memory bar's fills: used (green), available (green at 0.35), and
    // the rest of the track (the theme's fillSubtle).
    Q_PROPERTY(QList<QColor> memoryFills READ memoryFills CONSTANT)
    // The five storage segments and legend dots, in bar order: system (the
    // theme's accent), apps (0.4, 0.6, 1.0), docs (the theme's warning), mail
    // (the system purple), other (the theme's danger at 0.7).
    Q_PROPERTY(QList<QColor> storageColors READ storageColors CONSTANT)

public:
    explicit MenuBarDisplay(QObject *parent = nullptr);

    // The processor load (a fraction) as "%.0f%%" of its hundredfold
    // (0.999 reads "100%"), not clamped: Formatter::percentText.
    static QString loadText(double cpuUsage);
    // "%.0f°C" from 0 up, "N/A" below 0 or for NaN.
    static QString temperatureText(double celsius);
    // The plain whole number from 1 up ("2400"), "N/A" below 1.
    static QString fanText(int rpm);

    // Memory applications can have (free, inactive, speculative, purgeable
    // and external pages, summed as unsigned 64-bit) in units of 2^30, as
    // "%.1f" (8 GiB reads "8.0").
    static QString freeMemoryText(const MemoryInfo &info);
    // "/ " and the physical memory in whole units of 2^30, cut toward zero,
    // and " GB": 17,179,869,184 bytes read "/ 16 GB", one byte less "/ 15 GB".
    static QString physicalMemoryText(quint64 bytes);
    // The memory bar's two shares of the total: used (total less available,
    // 0 when available exceeds the total) and available (not clamped). Both
    // are 0 when the total is 0.
    static QList<double> memoryFractions(const MemoryInfo &info);
    // An app's resident memory in the memory style with " GB" shortened to
    // "G" and " MB" to "M" ("1.2G", "512M"); KB and byte texts stay as they are.
    static QString appMemoryText(quint64 bytes);

    // A rate in bytes per second: "0 B/s" for 0; otherwise kilobytes of 1024
    // as "%.1f KB/s" below 1024 of them (500 reads "0.5 KB/s"), else
    // megabytes as "%.1f MB/s" (no larger unit): Formatter::rateText, as
    // Home shows rates.
    static QString rateText(quint64 bytesPerSecond);

    // used / capacity, not clamped; 0 when the capacity is not above 0
    // (StorageBarViewModel::percentOf, the sidebar's and Home's share).
    static double storagePercent(qint64 used, qint64 capacity);
    // The usage bar's five shares of the capacity, in bar order: system,
    // apps, docs, mail (each bytes / capacity, in units of 10^9), then the
    // rest of the used space (never below 0) as "Other". All 0 when the
    // capacity is not above 0. The four counts are summed without overflow.
    static QList<double> storageFractions(qint64 used, qint64 capacity, qint64 system, qint64 apps, qint64 docs,
                                          qint64 mail);
    // Capacity less used, each in units of 10^9, as "%.0f GB free"; not
    // clamped, so more used than capacity reads negative.
    static QString freeSpaceText(qint64 used, qint64 capacity);
    // True when storagePercent is above 0.85 (exactly 85 % stays false),
    // the sidebar's warning threshold.
    static bool freeSpaceWarns(qint64 used, qint64 capacity);

    // For QML: a row of bars `width` wide, one per fraction, `gap` apart,
    // and the rest of the bar last (MonitorDisplay::rowSegments).
    Q_INVOKABLE QList<MonitorBarSegment> barLayout(double width, const QList<double> &fractions, double gap) const;

    // The colours above; constant, any thread.
    QColor blue() const;
    QColor green() const;
    QList<QColor> memoryFills() const;
    QList<QColor> storageColors() const;
};
