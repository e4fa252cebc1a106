/*
 * Keeps a list model of the view model's top apps, one row per entry, in step with that view
 * model. setViewModel() connects three of its signals: topAppsChanged swaps in the new list
 * through takeApps(), memoryInfoChanged refreshes the share and tone roles, and
 * expandedAppIDChanged refreshes the expanded role. Rows are never reset: takeApps() inserts or
 * removes only the difference in length and marks the kept rows changed. data() works each role
 * out from the stored record, m_totalBytes and the view model's unfolded id at the moment it is
 * read.
 */
#include "Pages/RamBooster/RamBoosterMemoryByAppModel.h"

#include "Platform/Format.h"
#include "Pages/RamBooster/RamBoosterDisplay.h"
#include "Pages/RamBooster/RamBoosterViewModel.h"

#include <algorithm>
#include <limits>

using RamBoosterDisplay::memoryText;

RamBoosterMemoryByAppModel::RamBoosterMemoryByAppModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// The old view model's connections go first, so a dropped view model can no longer drive this
// list. Even a null view model reaches takeApps(), which then empties the rows.
void RamBoosterMemoryByAppModel::setViewModel(RamBoosterViewModel *viewModel)
{
    if (viewModel == m_viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (m_viewModel) {
        connect(m_viewModel, &RamBoosterViewModel::topAppsChanged, this, &RamBoosterMemoryByAppModel::takeApps);
        connect(m_viewModel, &RamBoosterViewModel::memoryInfoChanged, this, &RamBoosterMemoryByAppModel::memoryChanged);
        connect(m_viewModel, &RamBoosterViewModel::expandedAppIDChanged, this, &RamBoosterMemoryByAppModel::expansionChanged);
        m_totalBytes = m_viewModel->memoryInfo().totalBytes;
    }
    takeApps();
    emit viewModelChanged();
}

QString RamBoosterMemoryByAppModel::countText() const
{
    return RamBoosterDisplay::appCountText(m_apps.size());
}

void RamBoosterMemoryByAppModel::toggle(int row)
{
    // Only a row with two or more processes unfolds, the same rule MultiProcessRole shows.
    if (!m_viewModel || row < 0 || row >= m_apps.size() || m_apps[row].processCount < 2)
        return;
    m_viewModel->toggleAppExpansion(m_apps[row]);
}

int RamBoosterMemoryByAppModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_apps.size());
}

QVariant RamBoosterMemoryByAppModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_apps.size())
        return {};
    const AppMemoryInfo &app = m_apps[index.row()];
    switch (role) {
    case AppIdRole:
        return app.idString();
    case NameRole:
        return app.name;
    case IconRole:
        return app.icon;
    case MultiProcessRole:
        return app.processCount >= 2;
    case ProcessCountTextRole:
        return RamBoosterDisplay::processCountText(app.processCount);
    case BarFractionRole: {
        // Row 0 holds the largest app, since topApps is largest first, so bars are scaled to it:
        // with 800 MB first, a 400 MB row gets 0.5. A valid index means the list is not empty
        // here.
        const quint64 largest = m_apps.first().totalRSS;
        return double(app.totalRSS) / double(std::max<quint64>(largest, 1));
    }
    case BarToneRole:
        return int(RamBoosterDisplay::barTone(app.totalRSS, m_totalBytes));
    case RssTextRole:
        return memoryText(app.totalRSS);
    case ShareTextRole:
        return RamBoosterDisplay::shareText(app.totalRSS, m_totalBytes);
    case ExpandedRole:
        // Read live from the view model, so expansionChanged() only has to announce the role.
        return m_viewModel && m_viewModel->expandedAppID() == app.id;
    case IsLastRole:
        return index.row() == m_apps.size() - 1;
    case ProcessesRole: {
        QList<RamBoosterProcessRow> rows;
        rows.reserve(app.processes.size());
        for (const RawProcessInfo &process : app.processes)
            rows.append({process.name, RamBoosterDisplay::pidText(process.pid), memoryText(process.rss)});
        return QVariant::fromValue(rows);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> RamBoosterMemoryByAppModel::roleNames() const
{
    return {{AppIdRole, "appId"},
            {NameRole, "name"},
            {IconRole, "icon"},
            {MultiProcessRole, "multiProcess"},
            {ProcessCountTextRole, "processCountText"},
            {BarFractionRole, "barFraction"},
            {BarToneRole, "barTone"},
            {RssTextRole, "rssText"},
            {ShareTextRole, "shareText"},
            {ExpandedRole, "expanded"},
            {IsLastRole, "isLast"},
            {ProcessesRole, "processes"}};
}

// Example: 5 rows before and 3 after removes rows 3..4, then marks rows 0..2 changed. 3 before and
// 5 after inserts rows 3..4 and marks rows 0..2 changed.
void RamBoosterMemoryByAppModel::takeApps()
{
    QList<AppMemoryInfo> next = m_viewModel ? m_viewModel->topApps() : QList<AppMemoryInfo>();
    const qsizetype before = m_apps.size();
    const qsizetype after = next.size();
    if (after < before) {
        beginRemoveRows(QModelIndex(), int(after), int(before - 1));
        m_apps = std::move(next);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows(QModelIndex(), int(before), int(after - 1));
        m_apps = std::move(next);
        endInsertRows();
    } else {
        m_apps = std::move(next);
    }
    // Rows that were there before carry new records (and the old last row
    // gains a divider when rows were added).
    const qsizetype kept = std::min(before, after);
    if (kept > 0)
        emit dataChanged(index(0), index(int(kept - 1)));
    if (after != before)
        emit countChanged();
}

void RamBoosterMemoryByAppModel::memoryChanged()
{
    // Only the total feeds the roles this touches (tone and share); an unchanged total costs no
    // update.
    const quint64 total = m_viewModel ? m_viewModel->memoryInfo().totalBytes : 0;
    if (total == m_totalBytes)
        return;
    m_totalBytes = total;
    if (!m_apps.isEmpty())
        emit dataChanged(index(0), index(int(m_apps.size() - 1)), {BarToneRole, ShareTextRole});
}

void RamBoosterMemoryByAppModel::expansionChanged()
{
    // Every row may flip, the one unfolded before and the one now, so the whole range is
    // announced.
    if (!m_apps.isEmpty())
        emit dataChanged(index(0), index(int(m_apps.size() - 1)), {ExpandedRole});
}
