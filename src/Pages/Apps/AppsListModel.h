#pragma once

#include "Models/InstalledApp.h"
#include "Pages/Apps/AppsLeftoverRow.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The applications the Apps page lists, in display order, one row per
// application with the page's state of its tile. It is only ever given a
// whole new list (setRows) and turns the difference into row removals,
// inserts, moves and changes keyed by application id, never a reset, so the
// list keeps its place and its delegates while the user looks.
// Main thread only.
class AppsListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Apps page model owns its list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        AppRole = Qt::UserRole + 1, // the InstalledApp value
        AppIdRole,                  // its id as text without braces
        NameRole,
        PathRole,
        SizeRole,                   // bytes (qint64)
        SizeTextRole,               // the size formatted for display
        SizeFractionRole,           // size against the list's largest, 0 to 1
        IsSelectedRole,
        IsTargetedRole,             // selected while a removal runs: the tile fades away
        IsExpandedRole,
        IsLoadingFilesRole,
        HasFilesRole,               // leftovers are loaded (non-empty)
        FilesRole,                  // the loaded leftovers as rows for the tile (see AppsPageModel)
        BundleSizeTextRole,         // the breakdown: size less the leftovers, never below 0
        RelatedSizeTextRole,
        BundleShareRole,            // bundle / size, not clamped
        RelatedShareRole,           // leftovers / size, not clamped: may pass 1
        SelectedFilesTextRole,      // "3 selected"; empty when none is
        IconSourceRole,             // the bundle's icon as an image URL; empty without iconPath
    };
    Q_ENUM(Role)

    struct Row
    {
        InstalledApp app;
        QString sizeText;
        double sizeFraction = 0;
        bool selected = false;
        bool targeted = false;
        bool expanded = false;
        bool loadingFiles = false;
        QList<AppsLeftoverRow> files;
        QString bundleSizeText;
        QString relatedSizeText;
        double bundleShare = 0;
        double relatedShare = 0;
        QString selectedFilesText;

        bool sameShown(const Row &other) const;
    };

    explicit AppsListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }
    // The row of `id`; -1 when it is not listed.
    Q_INVOKABLE int indexOfId(const QString &id) const;

    // Makes the rows equal to `rows` (ids unique) through removals of the
    // rows that left, inserts of new ones, moves, and one dataChanged per row
    // whose shown values changed. Emits nothing when nothing changed.
    void setRows(const QList<Row> &rows);

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};
