#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtGlobal>

// One volume the Disk Analyzer offers for scanning.
struct DiskVolume
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(qint64 totalBytes MEMBER totalBytes CONSTANT)
    Q_PROPERTY(qint64 usedBytes MEMBER usedBytes CONSTANT)
    Q_PROPERTY(qint64 availableBytes MEMBER availableBytes CONSTANT)
    Q_PROPERTY(bool isStartupDisk MEMBER isStartupDisk CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)

public:
    // An empty record with a fresh id.
    DiskVolume();
    // A record with a fresh id; usedBytes = total - available; the icon is
    // "internaldrive.fill" for the startup volume, else "externaldrive.fill".
    DiskVolume(QString name, QString path, qint64 totalBytes, qint64 availableBytes, bool isStartupDisk);

    QUuid id;
    QString name;
    QString path;
    qint64 totalBytes = 0;
    qint64 usedBytes = 0;
    qint64 availableBytes = 0;
    bool isStartupDisk = false;
    QString icon;

    bool operator==(const DiskVolume &other) const { return id == other.id; }
    QString idString() const { return id.toString(QUuid::WithoutBraces); }
};

Q_DECLARE_METATYPE(DiskVolume)
