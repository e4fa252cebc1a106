#pragma once

#include "Models/Models.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>

// One leftover file or folder of an application.
struct AppFileItem
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(Models::AppFileType type MEMBER type CONSTANT)
    Q_PROPERTY(QString typeName READ typeName CONSTANT)
    Q_PROPERTY(Models::SafetyLevel safetyLevel MEMBER safetyLevel CONSTANT)
    Q_PROPERTY(bool looseMatch MEMBER looseMatch CONSTANT)

public:
    AppFileItem();
    AppFileItem(QString name, QString path, qint64 size, AppFileType type, SafetyLevel safetyLevel);

    QUuid id;
    QString name;
    QString path;
    qint64 size = 0;
    AppFileType type = AppFileType::Cache;
    SafetyLevel safetyLevel = SafetyLevel::Safe;
    // Found in a folder every program shares (~/.cache, ~/.config, ...) by a
    // name that only loosely matches the application's: it may be another
    // program's. Listed and choosable by hand, but an uninstall of the whole
    // application leaves it.
    bool looseMatch = false;

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
    QString typeName() const { return rawValue(type); }
};
