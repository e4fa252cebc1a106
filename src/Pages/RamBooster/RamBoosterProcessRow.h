#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One process of an unfolded app on the Free Up RAM page, as its line shows
// it: the name, "PID 123" and the resident memory in the memory style. A
// plain value; any thread.
struct RamBoosterProcessRow
{
    Q_GADGET
    QML_VALUE_TYPE(ramBoosterProcessRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString pidText MEMBER pidText CONSTANT)
    Q_PROPERTY(QString rssText MEMBER rssText CONSTANT)

public:
    QString name;     // the other program's own text, shown as plain text
    QString pidText;
    QString rssText;

    bool operator==(const RamBoosterProcessRow &) const = default;
};
