/*
 * Declares the Smart Clean entry as a Qt gadget whose fields QML reads as properties. The optional
 * detail reaches QML as a flag plus a text that is empty when the detail is absent.
 */
#pragma once

#include "Models/Models.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// One entry Smart Clean found.
struct CleanableFile
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(Models::SafetyLevel safetyLevel MEMBER safetyLevel CONSTANT)
    Q_PROPERTY(bool hasDetail READ hasDetail CONSTANT)
    Q_PROPERTY(QString detail READ detailText CONSTANT)

public:
    CleanableFile();
    CleanableFile(QString name, QString path, qint64 size, SafetyLevel safetyLevel,
                  std::optional<QString> detail = std::nullopt);

    // Copies of an entry keep this id, while a rebuilt entry for the same path gets another.
    QUuid id;
    QString name;
    QString path;
    qint64 size = 0;
    SafetyLevel safetyLevel = SafetyLevel::Safe;
    std::optional<QString> detail; // the only field meant to change after creation

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
    // Tells an absent detail from a present empty one; detailText returns an empty string for
    // both.
    bool hasDetail() const { return detail.has_value(); }
    QString detailText() const { return detail.value_or(QString()); }
};
