#pragma once

#include "Models/CleanableFile.h"
#include "Models/Models.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>

// One scanned place of one category with the entries found there.
struct CleanableItem
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(Models::CleanCategory category MEMBER category CONSTANT)
    Q_PROPERTY(QString categoryName READ categoryName CONSTANT)
    Q_PROPERTY(QString categoryIcon READ categoryIcon CONSTANT)
    Q_PROPERTY(QString categoryColor READ categoryColor CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(QVariantList files READ filesList CONSTANT)
    Q_PROPERTY(int fileCount READ fileCount CONSTANT)
    Q_PROPERTY(Models::SafetyLevel dominantSafety READ dominantSafety CONSTANT)

public:
    CleanableItem();
    CleanableItem(CleanCategory category, QString path, qint64 size, QList<CleanableFile> files);

    QUuid id;
    CleanCategory category = CleanCategory::SystemCache;
    QString path;
    qint64 size = 0;
    QList<CleanableFile> files;

    // Unsafe when unsafe files outnumber safe and caution ones together; else
    // caution when caution files outnumber safe ones; else safe (also with no
    // files). Ties go to the safer level.
    SafetyLevel dominantSafety() const;

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
    QString categoryName() const { return displayName(category); }
    QString categoryIcon() const { return icon(category); }
    QString categoryColor() const { return color(category); }
    QVariantList filesList() const;
    int fileCount() const { return int(files.size()); }
};
