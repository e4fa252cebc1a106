#pragma once

#include "Pages/DataUsage/DataUsageViewModel.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The Data Usage view's rules for what it shows: the words, symbols and theme
// colour names worked out from the store's figures. Pure functions: they read
// nothing but their arguments, never fail, and may be called on any thread.
namespace DataUsageDisplay {

// A byte count in file style; counts beyond the signed range (only from an
// edited usage file) show as the largest.
QString byteText(quint64 bytes);

// The cap bar's fill: the fraction, at most 1; 0 for 0, a negative or NaN.
double capFill(double fraction);
// The cap bar's colour as a theme name: "danger" from 1 or above 0.9,
// "warning" above 0.7, else "success".
QString capColor(double fraction);
// "%.1f GB used" of the bytes in decimal gigabytes.
QString capUsedText(quint64 totalBytes);
// "of %.0f GB" of the whole gigabytes of the cap; empty without a cap.
QString capLimitText(std::optional<double> capGB);

// The symbol of an interface pill by its display name, first word found:
// "Wi-Fi" "wifi", "Ethernet" "cable.connector", "Cellular"
// "antenna.radiowaves.left.and.right", "VPN" "shield.lefthalf.filled"; else "network".
QString interfaceSymbol(const QString &displayName);

// The summary card's title of a range: "Today", "Last 7 Days", "This Month",
// "Last 12 Months".
QString rangeTitle(DataUsageViewModel::UsageRange range);

} // namespace DataUsageDisplay
