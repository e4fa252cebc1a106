#pragma once

#include "Platform/HomeFolders.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One of the Disk Analyzer's six quick-scan targets: a folder card of the
// target selection. A plain value; any thread.
struct DiskAnalyzerQuickTarget
{
    Q_GADGET
    QML_VALUE_TYPE(diskAnalyzerQuickTarget)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString colorKey MEMBER colorKey CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)

public:
    int index = 0;
    QString name;     // the table's name, whatever the folder is called on disk
    QString icon;     // symbol name
    QString colorKey; // SystemColors name, or "accent"
    QString path;     // resolved, no trailing "/" (the disk's root excepted)

    // The six targets, Home first, their folders resolved through `folders`;
    // a user folder that is switched off keeps its plain name under the home
    // (a scan of it finds nothing rather than the whole home). Reads
    // nothing but `folders`.
    static QList<DiskAnalyzerQuickTarget> all(const HomeFolders &folders);
};
