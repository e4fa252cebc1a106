/*
 * A flat list model of the Apps page's tiles. Each row holds an application plus the texts,
 * fractions and flags computed for it, and data() hands these out by role. setRows brings the
 * current rows into line with a new list by application id. It emits row removals, inserts, moves
 * and per-row dataChanged instead of a reset, so the view keeps its delegates and their state.
 */
#include "Pages/Apps/AppsListModel.h"

#include "Platform/Desktop/BundleIconProvider.h"

#include <QSet>

// Compares every field a role shows. setRows uses it to skip dataChanged when a row's content is
// unchanged.
bool AppsListModel::Row::sameShown(const Row &other) const
{
    return app.id == other.app.id && app.name == other.app.name && app.path == other.app.path
        && app.size == other.app.size && app.iconPath == other.app.iconPath
        && app.bundleIdentifier == other.app.bundleIdentifier && sizeText == other.sizeText
        && sizeFraction == other.sizeFraction && selected == other.selected && targeted == other.targeted
        && expanded == other.expanded && loadingFiles == other.loadingFiles && files == other.files
        && bundleSizeText == other.bundleSizeText && relatedSizeText == other.relatedSizeText
        && bundleShare == other.bundleShare && relatedShare == other.relatedShare
        && selectedFilesText == other.selectedFilesText;
}

AppsListModel::AppsListModel(QObject *parent) : QAbstractListModel(parent) {}

int AppsListModel::rowCount(const QModelIndex &parent) const
{
    // No row has children: a valid parent always gets 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AppsListModel::data(const QModelIndex &index, int role) const
{
    // An index out of range, or an unknown role below, yields an invalid QVariant.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case AppRole:
        return QVariant::fromValue(row.app);
    case AppIdRole:
        return row.app.idString();
    case Qt::DisplayRole:
    // DisplayRole and NameRole give the same text.
    case NameRole:
        return row.app.name;
    case PathRole:
        return row.app.path;
    case SizeRole:
        return row.app.size;
    case SizeTextRole:
        return row.sizeText;
    case SizeFractionRole:
        return row.sizeFraction;
    case IsSelectedRole:
        return row.selected;
    case IsTargetedRole:
        return row.targeted;
    case IsExpandedRole:
        return row.expanded;
    case IsLoadingFilesRole:
        return row.loadingFiles;
    case HasFilesRole:
        return !row.files.isEmpty();
    case FilesRole:
        return QVariant::fromValue(row.files);
    case BundleSizeTextRole:
        return row.bundleSizeText;
    case RelatedSizeTextRole:
        return row.relatedSizeText;
    case BundleShareRole:
        return row.bundleShare;
    case RelatedShareRole:
        return row.relatedShare;
    case SelectedFilesTextRole:
        return row.selectedFilesText;
    case IconSourceRole:
        // Built anew from the icon path on every read; nothing is cached in the row.
        return BundleIconProvider::urlFor(row.app.iconPathText());
    default:
        return {};
    }
}

QHash<int, QByteArray> AppsListModel::roleNames() const
{
    return {
        {AppRole, "app"},
        {AppIdRole, "appId"},
        {NameRole, "name"},
        {PathRole, "path"},
        {SizeRole, "size"},
        {SizeTextRole, "sizeText"},
        {SizeFractionRole, "sizeFraction"},
        {IsSelectedRole, "isSelected"},
        {IsTargetedRole, "isTargeted"},
        {IsExpandedRole, "isExpanded"},
        {IsLoadingFilesRole, "isLoadingFiles"},
        {HasFilesRole, "hasFiles"},
        {FilesRole, "files"},
        {BundleSizeTextRole, "bundleSizeText"},
        {RelatedSizeTextRole, "relatedSizeText"},
        {BundleShareRole, "bundleShare"},
        {RelatedShareRole, "relatedShare"},
        {SelectedFilesTextRole, "selectedFilesText"},
        {IconSourceRole, "iconSource"},
    };
}

int AppsListModel::indexOfId(const QString &id) const
{
    // Text that does not parse yields the null QUuid, which matches only a row with a null id;
    // otherwise -1 when no row has it.
    const QUuid uuid = QUuid::fromString(id);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).app.id == uuid)
            return int(i);
    }
    return -1;
}

void AppsListModel::setRows(const QList<Row> &rows)
{
    // Kept to emit countChanged only when the size differs after all the steps.
    const int before = count();
    QSet<QUuid> wanted;
    for (const Row &row : rows)
        wanted.insert(row.app.id);

    // Rows that left, in runs from the end so earlier indexes stay valid.
    for (qsizetype last = m_rows.size() - 1; last >= 0;) {
        if (wanted.contains(m_rows.at(last).app.id)) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).app.id))
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // The ids that survived the removals; any id of `rows` missing here is new.
    QSet<QUuid> present;
    for (const Row &row : std::as_const(m_rows))
        present.insert(row.app.id);

    // Loop invariant: after each step, m_rows up to `i` holds the same ids, in the same order, as
    // `rows` up to `i`.
    for (qsizetype i = 0; i < rows.size();) {
        const QUuid id = rows.at(i).app.id;
        if (!present.contains(id)) {
            // A run of new rows goes in at once.
            qsizetype end = i + 1;
            // Consecutive new ids are gathered so one insert signal covers them all.
            while (end < rows.size() && !present.contains(rows.at(end).app.id))
                ++end;
            beginInsertRows(QModelIndex(), int(i), int(end - 1));
            for (qsizetype k = i; k < end; ++k)
                m_rows.insert(k, rows.at(k));
            endInsertRows();
            i = end;
            continue;
        }
        qsizetype at = i;
        // The row lies at or after `i`, because every earlier position already holds its target
        // id.
        while (m_rows.at(at).app.id != id)
            ++at;
        if (at != i) {
            // Here `at` is greater than `i`, so moving the row up to `i` is a valid move
            // destination.
            beginMoveRows(QModelIndex(), int(at), int(at), QModelIndex(), int(i));
            m_rows.move(at, i);
            endMoveRows();
        }
        if (!m_rows.at(i).sameShown(rows.at(i))) {
            m_rows[i] = rows.at(i);
            emit dataChanged(index(int(i)), index(int(i)));
        }
        ++i;
    }
    // Inserts and removals can balance out, leaving the count and its signal unchanged.
    if (count() != before)
        emit countChanged();
}
