#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One bar of the Data Usage chart, in value space (megabytes) and placed in
// the plot's pixels. A plain value; any thread.
struct DataUsagePlacedBar
{
    Q_GADGET
    QML_VALUE_TYPE(dataUsagePlacedBar)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString series MEMBER series CONSTANT)
    Q_PROPERTY(double value MEMBER value CONSTANT)
    Q_PROPERTY(double from MEMBER from CONSTANT)
    Q_PROPERTY(double to MEMBER to CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double height MEMBER height CONSTANT)

public:
    QString label; // its category
    QString series; // "download" or "upload"
    double value = 0;
    double from = 0;
    double to = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
