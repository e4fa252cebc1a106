#pragma once

#include "Models/DiskVolume.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A volume as the Disk Analyzer's target selection shows it on its card. A
// plain value, made by DiskAnalyzerDisplay::volumeInfo; any thread.
struct DiskAnalyzerVolumeInfo
{
    Q_GADGET
    QML_VALUE_TYPE(diskAnalyzerVolumeInfo)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool isStartupDisk MEMBER isStartupDisk CONSTANT)
    Q_PROPERTY(double fraction MEMBER fraction CONSTANT)
    Q_PROPERTY(bool nearlyFull MEMBER nearlyFull CONSTANT)
    Q_PROPERTY(QString usedText MEMBER usedText CONSTANT)
    Q_PROPERTY(QString totalText MEMBER totalText CONSTANT)
    Q_PROPERTY(QString percentText MEMBER percentText CONSTANT)
    Q_PROPERTY(QString freeText MEMBER freeText CONSTANT)

public:
    QString id;              // the volume's idString
    QString name;
    QString path;
    QString icon;            // symbol name
    bool isStartupDisk = false;
    double fraction = 0;     // used of total, 0 without a capacity
    bool nearlyFull = false; // a capacity above 0 and more than 85 % used
    QString usedText;        // "X used"
    QString totalText;       // the capacity
    QString percentText;     // "%.0f%%" of the fraction
    QString freeText;        // "X free"
};
