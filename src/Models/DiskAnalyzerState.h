#pragma once

#include <QObject>

// The Disk Analyzer page's three screens, readable from QML as
// `DiskAnalyzerStates.Scanning`.
namespace DiskAnalyzerStates {
Q_NAMESPACE

enum class DiskAnalyzerState { SelectTarget, Scanning, Results };
Q_ENUM_NS(DiskAnalyzerState)

} // namespace DiskAnalyzerStates

using DiskAnalyzerStates::DiskAnalyzerState;
