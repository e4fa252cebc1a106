#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One entry of the Data Usage chart's legend. A plain value; any thread.
struct DataUsageLegendEntry
{
    Q_GADGET
    QML_VALUE_TYPE(dataUsageLegendEntry)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    QString symbol;
    QString title;
    QColor color;
};
