/*
 * Keeps a row list mirroring the followed view model's filteredFiles with incremental removes,
 * inserts and dataChanged, never a reset. sync is the single path: it runs on each of the view
 * model's three change signals and on setViewModel, diffs ids through KeyedRowSync, builds new
 * rows with their selection and bar fraction, then refreshes those two cached values on surviving
 * rows and the isLast flag on the old and new last rows. Toggles and reveals go back to the view
 * model by row.
 */
#include "Pages/LargeFiles/LargeFilesListModel.h"

#include "Engine/KeyedRowSync.h"
#include "Pages/LargeFiles/LargeFilesDisplay.h"
#include "Pages/LargeFiles/LargeFilesViewModel.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>

// The follower wires the three signals to sync when a view model is followed and runs removeAll on
// leaving one, so stale rows go out as the old view model is dropped.
LargeFilesListModel::LargeFilesListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_viewModel(this, {.connect =
                             [this](LargeFilesViewModel *vm) {
                                 return QList{
                                     connect(vm, &LargeFilesViewModel::allFilesChanged, this, &LargeFilesListModel::sync),
                                     connect(vm, &LargeFilesViewModel::selectedCategoryChanged, this,
                                             &LargeFilesListModel::sync),
                                     connect(vm, &LargeFilesViewModel::selectedFilesChanged, this,
                                             &LargeFilesListModel::sync),
                                 };
                             },
                         .leave = [this] { removeAll(); }})
{
}

LargeFilesListModel::~LargeFilesListModel() = default;

void LargeFilesListModel::setViewModel(LargeFilesViewModel *vm)
{
    // When follow returns false the rows and viewModelChanged are left alone; otherwise the new
    // view model's rows come in before the signal.
    if (!m_viewModel.follow(vm))
        return;
    sync();
    emit viewModelChanged();
}

void LargeFilesListModel::removeAll()
{
    // Guard needed: with no rows beginRemoveRows would get the invalid range 0 to -1.
    if (m_rows.empty())
        return;
    beginRemoveRows({}, 0, int(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
    emit countChanged();
}

double LargeFilesListModel::fractionOf(const FoundFile &file, qint64 largest) const
{
    // No size above zero means every bar is empty and no division by zero happens; otherwise e.g.
    // 2,000,000,000 of a largest 8,000,000,000 gives 0.25, clamped to 0 to 1.
    if (largest <= 0)
        return 0;
    return std::clamp(double(file.size) / double(largest), 0.0, 1.0);
}

void LargeFilesListModel::sync()
{
    // Count and last id are captured before any change, to decide countChanged and which rows need
    // IsLastRole afterwards.
    const int countBefore = count();
    const QUuid lastBefore = m_rows.empty() ? QUuid() : m_rows.back().file.id;
    QList<FoundFile> next;
    qint64 largest = 0;
    // largest runs over allFiles, not the filtered list, so a bar's fill stays the same when only
    // the kind filter changes.
    if (m_viewModel) {
        next = m_viewModel->filteredFiles();
        for (const FoundFile &file : m_viewModel->allFiles())
            largest = std::max(largest, file.size);
    }
    // A deletion only removes, a filter only hides; a new scan is a new list.
    const QSet<QUuid> &selected = m_viewModel ? m_viewModel->selectedFiles() : QSet<QUuid>();
    QSet<QUuid> inserted;
    // Callbacks, in order: current count, current id at a row, new count, new id at k, remove rows
    // first to last inclusive, insert new items from up to but not including to at row at.
    KeyedRowSync::sync<QUuid>(
        [this] { return count(); }, [this](int row) { return m_rows[size_t(row)].file.id; }, next.size(),
        [&next](qsizetype k) { return next.at(k).id; },
        [this](int first, int last) {
            beginRemoveRows({}, first, last);
            // last + 1 because the removal range arrives inclusive.
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
            endRemoveRows();
        },
        [&](int at, qsizetype from, qsizetype to) {
            std::vector<Row> run;
            run.reserve(size_t(to - from));
            for (qsizetype j = from; j < to; ++j) {
                // New rows get their check mark and fill when built, and their ids go into
                // inserted so the IsLast pass below skips them.
                run.push_back({next.at(j), selected.contains(next.at(j).id), fractionOf(next.at(j), largest)});
                inserted.insert(next.at(j).id);
            }
            beginInsertRows({}, at, at + int(run.size()) - 1);
            m_rows.insert(m_rows.begin() + at, run.begin(), run.end());
            endInsertRows();
        });

    // What changed on rows that stayed: the check mark, the bar's fill; runs
    // of rows with the same changes go out together.
    auto changes = [&](int r) {
        const Row &row = m_rows[size_t(r)];
        return (row.selected != selected.contains(row.file.id) ? 1 : 0)
            | (row.fraction != fractionOf(row.file, largest) ? 2 : 0);
    };
    // Consecutive rows with the same mask form one dataChanged: rows 3 to 5 with mask 1 and row 6
    // with mask 3 send two signals, the first for IsSelectedRole only.
    for (int i = 0; i < count();) {
        const int mask = changes(i);
        if (mask == 0) {
            ++i;
            continue;
        }
        const int first = i;
        // Each row's cache is updated as it joins the run, so the run stops at the first row whose
        // mask differs, and the outer loop resumes there.
        while (i < count() && changes(i) == mask) {
            Row &row = m_rows[size_t(i)];
            row.selected = selected.contains(row.file.id);
            row.fraction = fractionOf(row.file, largest);
            ++i;
        }
        QList<int> roles;
        if (mask & 1)
            roles.append(IsSelectedRole);
        if (mask & 2)
            roles.append(SizeFractionRole);
        emit dataChanged(index(first), index(i - 1), roles);
    }

    // The divider under the old and the new last row (rows just inserted
    // show theirs already).
    const QUuid lastAfter = m_rows.empty() ? QUuid() : m_rows.back().file.id;
    // Only the old and new last rows can change their divider; if the old last row was removed
    // only the new one is found.
    if (lastBefore != lastAfter) {
        for (int i = 0; i < count(); ++i) {
            const QUuid id = m_rows[size_t(i)].file.id;
            if ((id == lastBefore || id == lastAfter) && !inserted.contains(id))
                emit dataChanged(index(i), index(i), {IsLastRole});
        }
    }
    // One countChanged per sync, after every removal and insertion.
    if (count() != countBefore)
        emit countChanged();
}

int LargeFilesListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : count();
}

QVariant LargeFilesListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    return rowData(index.row(), role);
}

QVariant LargeFilesListModel::rowData(int row, int role) const
{
    // No bounds check here; data and rowAt check the row first.
    const Row &r = m_rows[size_t(row)];
    const FoundFile &file = r.file;
    switch (role) {
    case FileIdRole:
        return file.idString();
    case NameRole:
        return file.name;
    case PathRole:
        return file.path;
    case ParentPathRole:
        return LargeFilesDisplay::parentPath(file.path);
    case BadgeRole:
        return LargeFilesDisplay::badge(file.path);
    case IconRole:
        return LargeFilesDisplay::typeIcon(file.path);
    case ColorKeyRole:
        return LargeFilesDisplay::rowColorKey(file.category);
    case SizeTextRole:
        return LargeFilesDisplay::sizeText(file.size);
    case DateTextRole:
        return LargeFilesDisplay::dateText(file.modifiedDate);
    case HasSizeBarRole:
        return LargeFilesDisplay::hasSizeBar(file.size);
    case SizeFractionRole:
        return r.fraction;
    case IsSelectedRole:
        return r.selected;
    case IsLastRole:
        // Worked out from position, not cached, so it is always current even before the IsLast
        // signals go out.
        return row == count() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> LargeFilesListModel::roleNames() const
{
    return {
        {FileIdRole, "fileId"},
        {NameRole, "name"},
        {PathRole, "path"},
        {ParentPathRole, "parentPath"},
        {BadgeRole, "badge"},
        {IconRole, "icon"},
        {ColorKeyRole, "colorKey"},
        {SizeTextRole, "sizeText"},
        {DateTextRole, "dateText"},
        {HasSizeBarRole, "hasSizeBar"},
        {SizeFractionRole, "sizeFraction"},
        {IsSelectedRole, "isSelected"},
        {IsLastRole, "isLast"},
    };
}

void LargeFilesListModel::toggleAt(int row)
{
    // The row is not changed here; the view model's selectedFilesChanged brings sync, which
    // updates the check mark.
    if (!m_viewModel || row < 0 || row >= count())
        return;
    m_viewModel->toggleFile(m_rows[size_t(row)].file.id);
}

void LargeFilesListModel::revealAt(int row)
{
    if (!m_viewModel || row < 0 || row >= count())
        return;
    m_viewModel->reveal(m_rows[size_t(row)].file.idString());
}

LargeFilesRowInfo LargeFilesListModel::rowAt(int row) const
{
    if (row < 0 || row >= count())
        return {};
    // Through the roles, so a record never says other than the row shows.
    const auto role = [this, row](Role r) { return rowData(row, r); };
    LargeFilesRowInfo info;
    info.fileId = role(FileIdRole).toString();
    info.name = role(NameRole).toString();
    info.path = role(PathRole).toString();
    info.parentPath = role(ParentPathRole).toString();
    info.badge = role(BadgeRole).toString();
    info.icon = role(IconRole).toString();
    info.colorKey = role(ColorKeyRole).toString();
    info.sizeText = role(SizeTextRole).toString();
    info.dateText = role(DateTextRole).toString();
    info.hasSizeBar = role(HasSizeBarRole).toBool();
    info.sizeFraction = role(SizeFractionRole).toDouble();
    info.isSelected = role(IsSelectedRole).toBool();
    info.isLast = role(IsLastRole).toBool();
    // Set only here, which tells a real row from the default record returned out of range.
    info.isValid = true;
    return info;
}

int LargeFilesListModel::rowOf(const QString &fileId) const
{
    // Linear scan over the rows; the first row whose id equals the parsed id wins.
    const QUuid id = QUuid::fromString(fileId);
    for (int i = 0; i < count(); ++i) {
        if (m_rows[size_t(i)].file.id == id)
            return i;
    }
    return -1;
}
