#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <memory>
#include <vector>

struct DiskItem;
// Items are shared, never copied per level: a folder's children are the same
// records wherever they are shown, indexed or selected.
using DiskItemPtr = std::shared_ptr<const DiskItem>;

// One folder (or, when a cached folder has become something else, one
// non-folder entry) of the Disk Analyzer's tree. Built once and then only
// read, from any thread; two items are equal when their ids are.
struct DiskItem
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path READ pathText CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(bool isDirectory MEMBER isDirectory CONSTANT)
    Q_PROPERTY(bool isSizeLoaded MEMBER isSizeLoaded CONSTANT)
    Q_PROPERTY(qint64 fileCount MEMBER fileCount CONSTANT)
    Q_PROPERTY(int childCount READ childCount CONSTANT)

public:
    // An empty record with a fresh id.
    DiskItem();
    // A record with a fresh id; `name` is the last component of `path`.
    DiskItem(QByteArray path, qint64 size, bool isDirectory, qint64 fileCount,
             std::vector<DiskItemPtr> children = {});

    QUuid id;
    // The entry's absolute path as the bytes it has on disk (a name that is
    // not UTF-8 stays intact, so the Trash moves that very entry).
    QByteArray path;
    // The last path component, decoded for display only.
    QString name;
    qint64 size = 0;
    bool isDirectory = false;
    // Sub-folders, largest first; empty for a non-folder.
    std::vector<DiskItemPtr> children;
    bool isSizeLoaded = true;
    qint64 fileCount = 0;

    bool operator==(const DiskItem &other) const { return id == other.id; }

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
    // The path decoded for display; never used to reach the entry.
    QString pathText() const;
    int childCount() const { return int(children.size()); }
};

Q_DECLARE_METATYPE(DiskItem)
