#pragma once

#include "Models/FileCategory.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One kind's share of the found files: how many belong to it and their total
// size, as the kind chips show it. The texts are derived from the three
// fields, never stored. A plain value: any thread.
struct LargeFilesCategoryCount
{
    Q_GADGET
    QML_VALUE_TYPE(largeFilesCategoryCount)
    Q_PROPERTY(LargeFiles::FileCategory category MEMBER category CONSTANT)
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(qint64 totalSize MEMBER totalBytes CONSTANT)
    // The kind's name ("All Files", "Videos", ...).
    Q_PROPERTY(QString title READ title CONSTANT)
    // The kind's symbol and colour key.
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString colorKey READ colorKey CONSTANT)
    // `count` as a plain integer.
    Q_PROPERTY(QString countText READ countText CONSTANT)
    // `totalBytes` as a file-style byte count ("4.2 GB").
    Q_PROPERTY(QString totalSizeText READ totalSizeText CONSTANT)

public:
    FileCategory category = FileCategory::All;
    int count = 0;
    qint64 totalBytes = 0;

    QString title() const;
    QString icon() const;
    QString colorKey() const;
    QString countText() const;
    QString totalSizeText() const;
};
