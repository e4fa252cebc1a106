#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One tick of the Data Usage chart's y axis with its grid line's row in the
// plot's pixels. A plain value; any thread.
struct DataUsagePlacedTick
{
    Q_GADGET
    QML_VALUE_TYPE(dataUsagePlacedTick)
    Q_PROPERTY(double value MEMBER value CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)

public:
    double value = 0; // megabytes
    QString label;
    double y = 0;
};
