#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// How the Home page words and colours the shared state's figures: the health
// bands, the card texts, the bars' segment widths and the quick actions.
// Colours come back as names, which QML resolves: a colour ("success",
// "warning", "accent") through `TidewispPalette.named(HomeDisplay.healthColor(score))`,
// a gradient ("healthGoodGradient", "healthBadGradient") as the theme's own
// `TidewispTheme[HomeDisplay.healthGradient(score)]`.
//
// Numbers are printed with Format::printf (C rounding, always a decimal
// point, whatever the process locale). Only the status message and the quick
// actions' words change with the language; every other text is English in
// both. Pure functions of their arguments (physicalMemoryBytes excepted):
// any thread, no state, never fail.
class HomeDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit HomeDisplay(QObject *parent = nullptr);

    // Scores from 70 up are healthy (the good gradient, a "success" dot and
    // "System Healthy"); below 70 they need attention.
    Q_INVOKABLE static bool isHealthy(int score);
    // "healthGoodGradient" from 70 up, else "healthBadGradient".
    Q_INVOKABLE static QString healthGradient(int score);
    // The status dot: "success" from 70 up, else "warning".
    Q_INVOKABLE static QString healthColor(int score);
    // "System Healthy" from 70 up, else "Needs Attention" (both languages).
    Q_INVOKABLE static QString statusLabel(int score);
    // The message of the score's band, closed ranges tried top to bottom:
    // 80-100 "Your computer is in great shape! ✨", 60-79 "Some cleaning
    // recommended", 40-59 "Your computer needs attention", any other score
    // (below 40 or above 100) "Critical — clean now!"; in Arabic when
    // `arabic`.
    Q_INVOKABLE static QString statusMessage(int score, bool arabic);
    // The score as a plain integer ("85", "-1").
    Q_INVOKABLE static QString scoreText(int score);
    // "Cleaned: " and bytes / 10^9 as "%.1f GB".
    Q_INVOKABLE static QString cleanedText(qint64 bytes);

    // A rate in bytes per second: 0 gives "0 B/s"; else k = rate / 1024 as
    // "%.1f KB/s" while k < 1024, then k / 1024 as "%.1f MB/s" (no larger
    // step: 5e9 reads "4768.4 MB/s").
    Q_INVOKABLE static QString rateText(quint64 bytesPerSecond);

    // The load as "%.0f%%" of fraction x 100, not capped (1.3 reads "130%").
    Q_INVOKABLE static QString cpuLoadText(double fraction);
    // "%.0f°C" from 0 up, "N/A" for a negative reading or NaN (no sensor).
    Q_INVOKABLE static QString temperatureText(double celsius);

    // Memory in gigabytes of 2^30 bytes: the used figure, G x fraction as
    // "%.1f" (not capped: 1.2 of 16 GiB reads "19.2").
    Q_INVOKABLE static QString ramUsedText(double physicalBytes, double fraction);
    // "/ N GB", N the whole number nearest G, halves away from zero.
    Q_INVOKABLE static QString ramTotalText(double physicalBytes);
    // The memory bar's first two segments in a bar `width` wide:
    // width x u x 0.7 and width x u x 0.3, u the fraction capped at 1 (a
    // negative or NaN fraction draws no segments). The third segment takes
    // what is left.
    Q_INVOKABLE static QList<double> memorySegments(double width, double fraction);

    // used / capacity, not capped; 0 while the capacity is below 1.
    Q_INVOKABLE static double storagePercent(qint64 used, qint64 capacity);
    // used / 10^9 as "%.1f GB".
    Q_INVOKABLE static QString storageUsedText(qint64 used);
    // capacity / 10^9 as "%.0f GB".
    Q_INVOKABLE static QString storageCapacityText(qint64 capacity);
    // The share as "%.0f%%" of share x 100.
    Q_INVOKABLE static QString storagePercentText(double share);
    // "warning" above 0.85, else "accent" (0.85 itself included).
    Q_INVOKABLE static QString storagePercentColor(double share);
    // The storage bar's three segments in a bar `width` wide: width x share
    // x 0.35, 0.4 and 0.25, not capped (the row may run past the track).
    Q_INVOKABLE static QList<double> storageSegments(double width, double share);

    // The three quick actions in row order: Smart Clean, Apps, Monitor.
    struct QuickAction
    {
        const char *icon;  // the symbol on the tile
        int page;          // the AppState::Page it selects
        // The tile: a TidewispTheme gradient by name, or, when that is empty,
        // the two colours below from top-leading to bottom-trailing.
        const char *themeGradient;
        QColor gradientStart;
        QColor gradientEnd;
        int titleKey;      // HomeTexts keys
        int subtitleKey;
    };
    static QList<QuickAction> quickActions();
    // For QML: [{ icon, page, title, subtitle, themeGradient, gradientStart,
    // gradientEnd }] in row order, the words in Arabic when `arabic`.
    Q_INVOKABLE static QVariantList quickActionCards(bool arabic);

    // The machine's installed memory in bytes (MemTotal), read afresh on
    // every call from /proc; 0 when it cannot be read. Main thread or any.
    Q_INVOKABLE static double physicalMemoryBytes();
};
