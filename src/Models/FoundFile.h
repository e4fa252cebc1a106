#pragma once

#include "Models/FileCategory.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QUuid>

// One file the Large Files search found. Two records are told apart by `id`
// only (a fresh random id per record); there is no equality of contents.
struct FoundFile
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(QDateTime modifiedDate MEMBER modifiedDate CONSTANT)
    Q_PROPERTY(LargeFiles::FileCategory category MEMBER category CONSTANT)

public:
    FoundFile();
    // A record with a fresh id; `name` is the last component of `path`.
    FoundFile(QString path, qint64 size, QDateTime modifiedDate, FileCategory category);

    QUuid id;
    // The absolute path the search printed, exactly as decoded from its
    // bytes: the file's identity for every later action (trash, reveal). The
    // file URL is derived from it, never the other way round.
    QString path;
    QString name;
    qint64 size = 0;
    QDateTime modifiedDate;
    FileCategory category = FileCategory::Other;

    // file:// URL of `path`. Pure.
    QUrl url() const { return QUrl::fromLocalFile(path); }
    // The extension key of `path` (see extensionKey). Pure.
    QString key() const { return extensionKey(path); }
    QString idString() const { return id.toString(QUuid::WithoutBraces); }
};

Q_DECLARE_METATYPE(FoundFile)
