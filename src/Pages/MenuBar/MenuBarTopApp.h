#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One app of the tray panel's RAM card: the group's id, its name (the other
// program's own text, shown as plain text), its symbol and its resident
// memory in the short style ("1.2G"). A plain value; any thread.
struct MenuBarTopApp
{
    Q_GADGET
    QML_VALUE_TYPE(menuBarTopApp)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString memoryText MEMBER memoryText CONSTANT)

public:
    QString id; // AppMemoryInfo::idString
    QString name;
    QString icon; // symbol name
    QString memoryText;

    bool operator==(const MenuBarTopApp &) const = default;
};
