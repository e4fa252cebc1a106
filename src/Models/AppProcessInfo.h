/*
 * Declares the process-list record as a Qt gadget whose fields QML reads as constant properties,
 * with a random id per record and its text form without braces.
 */
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>

// One running process of the process list.
struct AppProcessInfo
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(double cpuUsage MEMBER cpuUsage CONSTANT)
    Q_PROPERTY(double ramMB MEMBER ramMB CONSTANT)
    Q_PROPERTY(qint32 pid MEMBER pid CONSTANT)

public:
    AppProcessInfo();
    AppProcessInfo(QString name, double cpuUsage, double ramMB, qint32 pid);

    // Drawn anew for each record, so a later record for the same pid gets a different id.
    QUuid id;
    QString name;
    double cpuUsage = 0; // percent
    double ramMB = 0;    // resident memory in units of 2^20 bytes
    qint32 pid = 0;

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
};
