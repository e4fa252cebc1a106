#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// One bar of a row laid out from a bar's leading edge, in points: the
// Monitor's storage bar and the tray panel's bars. A row may reach past the
// bar's trailing end; the bar clips it there. A plain value; any thread.
struct MonitorBarSegment
{
    Q_GADGET
    QML_VALUE_TYPE(monitorBarSegment)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)

public:
    double x = 0;
    double width = 0;

    bool operator==(const MonitorBarSegment &) const = default;
};
