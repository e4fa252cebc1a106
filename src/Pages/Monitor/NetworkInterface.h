#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>

// One network interface as the Monitor's Network tab lists it. Every sampling
// pass makes its records anew, each with a new id, so a list never keeps an
// identity from one pass to the next.
struct NetworkInterface
{
    Q_GADGET
    QML_VALUE_TYPE(networkInterface)
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString address MEMBER address CONSTANT)
    Q_PROPERTY(bool isActive MEMBER isActive CONSTANT)

public:
    // A record with a new random id and no name.
    NetworkInterface();
    // A record with a new random id and the given fields.
    NetworkInterface(QString name, QString address, bool isActive);

    QUuid id;
    QString name;     // "en0", "wlp3s0", as the service gives it
    QString address;  // dotted IPv4 address, or "—"
    bool isActive = true;

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
};

Q_DECLARE_METATYPE(NetworkInterface)
