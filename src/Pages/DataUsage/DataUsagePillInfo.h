#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One pill of the Data Usage view: an interface ("All" first) or a range.
// A plain value; any thread.
struct DataUsagePillInfo
{
    Q_GADGET
    QML_VALUE_TYPE(dataUsagePillInfo)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool isAll MEMBER isAll CONSTANT)
    Q_PROPERTY(int range MEMBER range CONSTANT)

public:
    QString label; // the text on the pill
    QString icon; // symbol name; empty for a range
    bool selected = false;
    QString name; // the interface; empty for "All" and a range
    bool isAll = false; // the "All" interfaces pill
    int range = 0; // a range pill's DataUsageViewModel::UsageRange; 0 otherwise
};
