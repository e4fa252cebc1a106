#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One category label under the Data Usage chart, at its slot's centre;
// `shown` thins the labels so they never overlap. A plain value; any thread.
struct DataUsageSlotLabel
{
    Q_GADGET
    QML_VALUE_TYPE(dataUsageSlotLabel)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(bool shown MEMBER shown CONSTANT)

public:
    QString label;
    double x = 0;
    bool shown = false;
};
