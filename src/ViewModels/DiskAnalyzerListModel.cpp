/*
 * A flat list model that mirrors the view model's shownItems as rows, each holding an item pointer
 * and a cached check mark. After setViewModel connects the signals, syncRows diffs the items by id
 * into removals, insertions and dataChanged signals instead of a reset. syncTotal refreshes the
 * ratio roles when the root total moves, and syncSelection updates the cached check marks. Display
 * roles are built per call from DiskAnalyzerRow against m_total. toggleAt and openAt send row
 * actions back to the view model.
 */
#include "ViewModels/DiskAnalyzerListModel.h"

#include "ViewModels/DiskAnalyzerRow.h"
#include "ViewModels/DiskAnalyzerViewModel.h"

#include <QSet>

DiskAnalyzerListModel::DiskAnalyzerListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

DiskAnalyzerListModel::~DiskAnalyzerListModel() = default;

void DiskAnalyzerListModel::setViewModel(DiskAnalyzerViewModel *vm)
{
    if (vm == m_viewModel)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // Clearing first means the syncRows call below inserts the new view model's items into an
    // empty list.
    removeAll();
    m_viewModel = vm;
    if (vm) {
        m_connections = {
            connect(vm, &DiskAnalyzerViewModel::shownItemsChanged, this, &DiskAnalyzerListModel::syncRows),
            connect(vm, &DiskAnalyzerViewModel::rootItemsChanged, this, &DiskAnalyzerListModel::syncTotal),
            connect(vm, &DiskAnalyzerViewModel::selectionChanged, this, &DiskAnalyzerListModel::syncSelection),
            connect(vm, &QObject::destroyed, this, &DiskAnalyzerListModel::removeAll),
        };
        // Read here because syncTotal runs only when rootItemsChanged fires.
        m_total = DiskAnalyzerRow::rootTotal(vm->rootItems());
    }
    syncRows();
    emit viewModelChanged();
}

void DiskAnalyzerListModel::removeAll()
{
    // Without this return, an empty list would call beginRemoveRows with a last row of -1.
    if (m_rows.empty())
        return;
    beginRemoveRows({}, 0, count() - 1);
    m_rows.clear();
    endRemoveRows();
    emit countChanged();
}

void DiskAnalyzerListModel::syncRows()
{
    const int countBefore = count();
    // The static empty list keeps `next` a valid reference when there is no view model, and it
    // removes every remaining row.
    static const std::vector<DiskItemPtr> kNone;
    const std::vector<DiskItemPtr> &next = m_viewModel ? m_viewModel->shownItems() : kNone;
    QSet<QUuid> nextIds;
    nextIds.reserve(qsizetype(next.size()));
    for (const DiskItemPtr &item : next)
        nextIds.insert(item->id);

    // Rows that went, in runs from the back so earlier rows keep their numbers.
    for (int i = count() - 1; i >= 0;) {
        // Example: rows A B C D with next {A, D}. D is kept, then C and B form one run that stops
        // at A, so rows 1..2 go in a single removal.
        if (nextIds.contains(m_rows[size_t(i)].item->id)) {
            --i;
            continue;
        }
        const int last = i;
        while (i >= 0 && !nextIds.contains(m_rows[size_t(i)].item->id))
            --i;
        // The run starts at i + 1 because the loop stopped on a kept row or at -1.
        beginRemoveRows({}, i + 1, last);
        m_rows.erase(m_rows.begin() + (i + 1), m_rows.begin() + (last + 1));
        endRemoveRows();
    }

    // A level only loses rows (a deletion) or is another level altogether;
    // should the rows that stayed not keep the list's order, they are laid anew.
    size_t k = 0;
    bool inOrder = true;
    // Each kept row must be found in next after the match for the row before it. For rows B A and
    // next A B, B matches at k=1 and A is not found after it, so every row is removed and inserted
    // again below.
    for (const Row &row : m_rows) {
        while (k < next.size() && next[k]->id != row.item->id)
            ++k;
        if (k == next.size()) {
            inOrder = false;
            break;
        }
        ++k;
    }
    if (!inOrder)
        removeAll();

    // Rows that came, in runs at their places; rows that stayed take the
    // level's record (the same one, unless the tree replaced it).
    const DiskSelection *selection = m_viewModel ? &m_viewModel->selection() : nullptr;
    size_t at = 0;
    for (size_t j = 0; j < next.size();) {
        if (at < m_rows.size() && m_rows[at].item->id == next[j]->id) {
            // The id is the same but the record is new, so the row takes it and signals all roles.
            if (m_rows[at].item != next[j]) {
                m_rows[at].item = next[j];
                emit dataChanged(index(int(at)), index(int(at)));
            }
            ++at;
            ++j;
            continue;
        }
        // `stop` is the id of the next existing row, or null past the end so the run takes the
        // rest of next. Example: rows A D and next A B C D. A matches, then B and C run up to D
        // and go in as rows 1..2.
        const QUuid stop = at < m_rows.size() ? m_rows[at].item->id : QUuid();
        size_t end = j;
        while (end < next.size() && (stop.isNull() || next[end]->id != stop))
            ++end;
        beginInsertRows({}, int(at), int(at + (end - j)) - 1);
        std::vector<Row> run;
        run.reserve(end - j);
        for (size_t n = j; n < end; ++n)
            run.push_back({next[n], selection && selection->isSelected(next[n]->id)});
        m_rows.insert(m_rows.begin() + qsizetype(at), run.begin(), run.end());
        endInsertRows();
        at += end - j;
        j = end;
    }
    syncSelection();
    // This fires only on a net change. Removing and adding the same number of rows emits nothing
    // here.
    if (count() != countBefore)
        emit countChanged();
}

// Rows whose cached mark differs from the selection are flipped in runs, with one signal per run.
// Example: marks 0 0 0 with rows 1 and 2 selected give one signal for rows 1..2.
void DiskAnalyzerListModel::syncSelection()
{
    if (!m_viewModel)
        return;
    const DiskSelection &selection = m_viewModel->selection();
    // Runs of rows whose check mark flips go out together.
    for (int i = 0; i < count();) {
        if (m_rows[size_t(i)].selected == selection.isSelected(m_rows[size_t(i)].item->id)) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < count() && m_rows[size_t(i)].selected != selection.isSelected(m_rows[size_t(i)].item->id)) {
            m_rows[size_t(i)].selected = !m_rows[size_t(i)].selected;
            ++i;
        }
        emit dataChanged(index(first), index(i - 1), {IsSelectedRole});
    }
}

// Only the percent, bar fraction and bar color roles depend on the total, so only they are
// refreshed.
void DiskAnalyzerListModel::syncTotal()
{
    const qint64 total = m_viewModel ? DiskAnalyzerRow::rootTotal(m_viewModel->rootItems()) : 0;
    if (total == m_total)
        return;
    m_total = total;
    if (!m_rows.empty())
        emit dataChanged(index(0), index(count() - 1), {PercentTextRole, BarFractionRole, BarColorKeyRole});
}

int DiskAnalyzerListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so any valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant DiskAnalyzerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    return rowData(index.row(), role);
}

// There is no bounds check here; data and get check the row first. The cheap roles are answered
// before a DiskAnalyzerRow is built.
QVariant DiskAnalyzerListModel::rowData(int row, int role) const
{
    const Row &r = m_rows[size_t(row)];
    const DiskItem &item = *r.item;
    switch (role) {
    case ItemIdRole:
        return item.idString();
    case NameRole:
        return item.name;
    case PathRole:
        return item.pathText();
    case IsDirectoryRole:
        return item.isDirectory;
    case IsSelectedRole:
        return r.selected;
    default:
        break;
    }
    const DiskAnalyzerRow shown = DiskAnalyzerRow::of(item, m_total);
    switch (role) {
    case IconRole:
        return shown.icon;
    case CountTextRole:
        return shown.countText;
    case SizeTextRole:
        return shown.sizeText;
    case PercentTextRole:
        return shown.percentText;
    case BarFractionRole:
        return shown.barFraction;
    case BarColorKeyRole:
        return shown.barColorKey;
    default:
        return {};
    }
}

QHash<int, QByteArray> DiskAnalyzerListModel::roleNames() const
{
    return {
        {ItemIdRole, "itemId"},
        {NameRole, "name"},
        {PathRole, "path"},
        {IsDirectoryRole, "isDirectory"},
        {IconRole, "icon"},
        {CountTextRole, "countText"},
        {SizeTextRole, "sizeText"},
        {PercentTextRole, "percentText"},
        {BarFractionRole, "barFraction"},
        {BarColorKeyRole, "barColorKey"},
        {IsSelectedRole, "isSelected"},
    };
}

// An out-of-range row gives null, which toggleAt and openAt treat as nothing to do.
DiskItemPtr DiskAnalyzerListModel::itemAt(int row) const
{
    return row >= 0 && row < count() ? m_rows[size_t(row)].item : nullptr;
}

void DiskAnalyzerListModel::toggleAt(int row)
{
    if (const DiskItemPtr item = itemAt(row); item && m_viewModel)
        m_viewModel->toggleSelect(*item);
}

void DiskAnalyzerListModel::openAt(int row)
{
    if (const DiskItemPtr item = itemAt(row); item && m_viewModel)
        m_viewModel->navigateInto(item);
}

// Finds the role by its QML name in roleNames. An unknown name or row gives an empty QVariant.
QVariant DiskAnalyzerListModel::get(int row, const QString &roleName) const
{
    if (row < 0 || row >= count())
        return {};
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == roleName.toUtf8())
            return rowData(row, it.key());
    }
    return {};
}

// Returns the first row with exactly this name, or -1 when there is none.
int DiskAnalyzerListModel::rowOf(const QString &name) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_rows[size_t(i)].item->name == name)
            return i;
    }
    return -1;
}
