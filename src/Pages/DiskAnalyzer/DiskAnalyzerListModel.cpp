/*
 * Keeps the folder list's rows in step with the followed view model's shown level. syncRows
 * matches item ids with KeyedRowSync so only the rows that went are removed and new runs inserted,
 * then swaps in replaced records; syncSelection and syncTotal announce only the roles they touch.
 * Row texts are built lazily in rowData and cached per row until a new record or a new root total
 * clears them. The follower's leave hook empties the list.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerListModel.h"

#include "Pages/DiskAnalyzer/DiskAnalyzerViewModel.h"
#include "Engine/KeyedRowSync.h"


DiskAnalyzerListModel::DiskAnalyzerListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_viewModel(this,
                  {.connect =
                       [this](DiskAnalyzerViewModel *vm) {
                           // Each signal reaches the narrowest sync: the shown level resyncs rows,
                           // the root items only the total-dependent roles, the selection only
                           // check marks.
                           return QList{
                               connect(vm, &DiskAnalyzerViewModel::shownItemsChanged, this,
                                       &DiskAnalyzerListModel::syncRows),
                               connect(vm, &DiskAnalyzerViewModel::rootItemsChanged, this,
                                       &DiskAnalyzerListModel::syncTotal),
                               connect(vm, &DiskAnalyzerViewModel::selectionChanged, this,
                                       &DiskAnalyzerListModel::syncSelection),
                           };
                       },
                   .leave = [this] { removeAll(); }})
{
}

DiskAnalyzerListModel::~DiskAnalyzerListModel() = default;

void DiskAnalyzerListModel::setViewModel(DiskAnalyzerViewModel *vm)
{
    // When follow reports no switch, nothing is synced or emitted.
    if (!m_viewModel.follow(vm))
        return;
    // The total is set before syncRows so rows built afterwards are measured against the new view
    // model's scan.
    if (vm)
        m_total = DiskAnalyzerRow::rootTotal(vm->rootItems());
    syncRows();
    emit viewModelChanged();
}

void DiskAnalyzerListModel::removeAll()
{
    // An empty list is skipped since beginRemoveRows(0, -1) would be an invalid range.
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
    // A static empty vector lets next stay a reference when no view model is followed.
    static const std::vector<DiskItemPtr> kNone;
    const std::vector<DiskItemPtr> &next = m_viewModel ? m_viewModel->shownItems() : kNone;
    const DiskSelection *selection = m_viewModel ? &m_viewModel->selection() : nullptr;
    // A level only loses rows (a deletion) or is another level altogether.
    KeyedRowSync::sync<QUuid>(
        [this] { return count(); }, [this](int row) { return m_rows[size_t(row)].item->id; },
        qsizetype(next.size()), [&next](qsizetype k) { return next[size_t(k)]->id; },
        [this](int first, int last) {
            beginRemoveRows({}, first, last);
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
            endRemoveRows();
        },
        [&](int at, qsizetype from, qsizetype to) {
            // The run next[from, to) goes in with one insert at row at: from 2, to 5 at 2 adds
            // rows 2 to 4, each with its check mark already read from the selection.
            beginInsertRows({}, at, at + int(to - from) - 1);
            std::vector<Row> run;
            run.reserve(size_t(to - from));
            for (qsizetype k = from; k < to; ++k)
                run.push_back({next[size_t(k)], selection && selection->isSelected(next[size_t(k)]->id), std::nullopt});
            m_rows.insert(m_rows.begin() + at, run.begin(), run.end());
            endInsertRows();
        });
    // Rows that stayed take the level's record: the same one, unless the
    // tree replaced it.
    for (int i = 0; i < count(); ++i) {
        // After the sync the ids match next index for index, so a differing pointer means the same
        // id with a new record, whose cached texts are dropped.
        if (m_rows[size_t(i)].item != next[size_t(i)]) {
            m_rows[size_t(i)].item = next[size_t(i)];
            m_rows[size_t(i)].shown.reset();
            emit dataChanged(index(i), index(i));
        }
    }
    // Kept rows still carry their old check marks, so they are reconciled with the current
    // selection.
    syncSelection();
    if (count() != countBefore)
        emit countChanged();
}

void DiskAnalyzerListModel::syncSelection()
{
    if (!m_viewModel)
        return;
    const DiskSelection &selection = m_viewModel->selection();
    // Runs of rows whose check mark flips go out together.
    for (int i = 0; i < count();) {
        // Example: if rows 1, 2 and 4 differ from the selection, two signals go out, for rows 1 to
        // 2 and for row 4.
        if (m_rows[size_t(i)].selected == selection.isSelected(m_rows[size_t(i)].item->id)) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < count() && m_rows[size_t(i)].selected != selection.isSelected(m_rows[size_t(i)].item->id)) {
            // Flipping gives the selection's value, since the two differ here.
            m_rows[size_t(i)].selected = !m_rows[size_t(i)].selected;
            ++i;
        }
        emit dataChanged(index(first), index(i - 1), {IsSelectedRole});
    }
}

void DiskAnalyzerListModel::syncTotal()
{
    const qint64 total = m_viewModel ? DiskAnalyzerRow::rootTotal(m_viewModel->rootItems()) : 0;
    // An equal total keeps every cache; a new one invalidates them all because each row's
    // percentage and bar are measured against it.
    if (total == m_total)
        return;
    m_total = total;
    for (Row &row : m_rows)
        row.shown.reset();
    if (!m_rows.empty())
        emit dataChanged(index(0), index(count() - 1), {PercentTextRole, BarFractionRole, BarColorKeyRole});
}

int DiskAnalyzerListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : count();
}

QVariant DiskAnalyzerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    return rowData(index.row(), role);
}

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
    // The roles above read the item directly; the rest need a DiskAnalyzerRow, built on first
    // request and reused until reset, which the mutable cache allows in a const method.
    if (!r.shown)
        r.shown = DiskAnalyzerRow::of(item, m_total);
    const DiskAnalyzerRow &shown = *r.shown;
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

QVariant DiskAnalyzerListModel::get(int row, const QString &roleName) const
{
    // An unknown name gives a negative role and so an invalid QVariant, like a row out of range.
    const int role = KeyedRowSync::roleNamed(*this, roleName);
    return row < 0 || row >= count() || role < 0 ? QVariant() : rowData(row, role);
}

int DiskAnalyzerListModel::rowOf(const QString &name) const
{
    // A linear scan; if names repeat, the first row wins.
    for (int i = 0; i < count(); ++i) {
        if (m_rows[size_t(i)].item->name == name)
            return i;
    }
    return -1;
}
