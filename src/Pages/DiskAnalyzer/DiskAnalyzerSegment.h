#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One segment of the Disk Analyzer's size distribution bar, in points from
// the bar's leading edge. Widths do not leave room for the gaps, so the
// segments can reach past the bar's end; `visibleWidth` is what the bar's clip
// leaves. A plain value; any thread.
struct DiskAnalyzerSegment
{
    Q_GADGET
    QML_VALUE_TYPE(diskAnalyzerSegment)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString colorKey MEMBER colorKey CONSTANT)
    Q_PROPERTY(double share MEMBER share CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double visibleWidth MEMBER visibleWidth CONSTANT)
    // Every segment is drawn at 0.7.
    Q_PROPERTY(double opacity READ opacity CONSTANT)

public:
    static constexpr double kOpacity = 0.7;

    int index = 0;
    QString colorKey;     // SystemColors name: blue, teal, green, ...
    double share = 0;     // of the total, 0 when the total is 0
    double x = 0;
    double width = 0;     // max(share x 140, 1)
    double visibleWidth = 0;

    double opacity() const { return kOpacity; }
};
