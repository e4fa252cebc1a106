/*
 * Flattens the view model's three safety sections into the rows of one QML list. Each non-empty
 * section has a header, then one header per item tile; an open tile adds a top edge, its file rows
 * (or a "no files" row) and a bottom edge. Rows point into m_tiles. Each tile keeps its item, its
 * per-file selection flags and counts, and headerRow, the row of its header. m_tileOfItem and
 * m_fileIndex find tiles and files by id. rebuild resets the whole list when the results change.
 * Opening or closing a tile inserts or removes only its rows and renumbers the headers after it.
 * Selection changes are compared tile by tile, so only rows whose values changed signal.
 */
#include "Pages/SmartClean/SmartCleanResultsModel.h"

#include "Pages/SmartClean/SmartCleanDisplay.h"
#include "Pages/SmartClean/SmartCleanViewModel.h"

#include <algorithm>

namespace {

// Rough heights of the rows in points, only for spreading a tile's edge
// gradient over its rows; the delegates size themselves.
double estimatedHeight(SmartCleanResultsModel::Kind kind)
{
    switch (kind) {
    case SmartCleanResultsModel::TileHeader:
        return 58;
    case SmartCleanResultsModel::TileOpenTop:
        return 7;
    case SmartCleanResultsModel::FileRow:
        return 38;
    case SmartCleanResultsModel::TileNoFiles:
        return 38;
    case SmartCleanResultsModel::TileOpenBottom:
        return 6;
    case SmartCleanResultsModel::SectionHeader:
        // Section headers lie outside every tile, so they take no part in a tile's gradient.
        break;
    }
    return 0;
}

QString idText(const QUuid &id)
{
    // Ids go to QML as strings without braces and are read back with QUuid::fromString.
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

SmartCleanResultsModel::SmartCleanResultsModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_viewModel(this,
                  {.connect =
                       [this](SmartCleanViewModel *vm) {
                           // The connect callback returns the two connections made to a followed
                           // view model: a change of results rebuilds the rows, and a change of
                           // selection resyncs the tiles.
                           return QList{
                               connect(vm, &SmartCleanViewModel::scanResultsChanged, this,
                                       &SmartCleanResultsModel::rebuild),
                               connect(vm, &SmartCleanViewModel::selectedFileIDsChanged, this,
                                       &SmartCleanResultsModel::onSelectionChanged),
                           };
                       },
                   // A view model going away leaves an empty list. Later, not at
                   // once: it usually goes with the page, list and view included,
                   // and a reset in the middle of their teardown only disturbs the
                   // list. A view model set in the meantime keeps its rows.
                   .gone =
                       [this] {
                           QMetaObject::invokeMethod(
                               this,
                               [this] {
                                   // Checked when the queued call runs, so a view model set after
                                   // the old one went keeps its rows.
                                   if (!m_viewModel)
                                       clear();
                               },
                               Qt::QueuedConnection);
                       }})
{
}

SmartCleanResultsModel::~SmartCleanResultsModel() = default;

void SmartCleanResultsModel::setViewModel(SmartCleanViewModel *vm)
{
    // A false from follow returns with no rebuild and no signal.
    if (!m_viewModel.follow(vm))
        return;
    rebuild();
    emit viewModelChanged();
}

void SmartCleanResultsModel::setIsReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    // Header and file rows both answer IsReadOnlyRole, so every row is notified; an empty list
    // skips the signal, since index(-1) is not a valid row.
    if (!m_rows.empty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {IsReadOnlyRole});
    emit isReadOnlyChanged();
}

// --- Building the rows -------------------------------------------------------

void SmartCleanResultsModel::clear()
{
    // Returns without a reset or countChanged when there is nothing to empty.
    if (m_rows.empty() && m_tiles.empty())
        return;
    beginResetModel();
    m_rows.clear();
    m_tiles.clear();
    m_tileOfItem.clear();
    m_fileIndex.clear();
    endResetModel();
    emit countChanged();
}

void SmartCleanResultsModel::rebuild()
{
    // The results are replaced only between visits of the results screen
    // (scan start and completion, a successful clean), so a reset is unseen.
    beginResetModel();
    m_rows.clear();
    m_tiles.clear();
    m_tileOfItem.clear();
    m_fileIndex.clear();

    // With no view model the list stays empty after the reset.
    if (m_viewModel) {
        const QSet<QUuid> &selection = m_viewModel->selectedFileIDs();
        // The index s serves both as the row's section and, cast, as the tile's SafetyLevel: 0
        // safe, 1 caution, 2 unsafe.
        const QList<CleanableItem> sections[3] = {m_viewModel->safeItems(), m_viewModel->cautionItems(),
                                                  m_viewModel->unsafeItems()};
        QSet<QUuid> stillExpanded;
        for (int s = 0; s < 3; ++s) {
            // An empty section gets no header row, so the first tile always sits at row 1, after
            // the first non-empty section's header.
            if (sections[s].isEmpty())
                continue;
            m_rows.push_back({SectionHeader, s, -1, -1});
            int position = 0;
            for (const CleanableItem &item : sections[s]) {
                Tile tile;
                tile.item = item;
                tile.safety = static_cast<SafetyLevel>(s);
                tile.positionInSection = position++;
                tile.selected.resize(size_t(item.files.size()));
                const int t = int(m_tiles.size());
                for (int f = 0; f < item.files.size(); ++f) {
                    const CleanableFile &file = item.files[f];
                    // Unsafe files count toward selectedCount when selected, but never toward the
                    // selectable counts that decide "all selected".
                    const bool selectable = file.safetyLevel != SafetyLevel::Unsafe;
                    const bool on = selection.contains(file.id);
                    tile.selected[size_t(f)] = on;
                    tile.selectedCount += on;
                    tile.selectableCount += selectable;
                    tile.selectedSelectableCount += on && selectable;
                    // Maps each file id to its tile and its index within the tile, which rowOfFile
                    // turns into a row.
                    m_fileIndex.insert(file.id, {t, f});
                }
                // Open tiles are remembered by item id across rebuilds; stillExpanded keeps only
                // the ids of items still present, so vanished items are forgotten.
                tile.expanded = m_expandedIDs.contains(item.id);
                if (tile.expanded)
                    stillExpanded.insert(item.id);
                // The header's row is the current row count, because the header is pushed next.
                tile.headerRow = int(m_rows.size());
                m_tileOfItem.insert(item.id, t);
                m_tiles.push_back(std::move(tile));
                m_rows.push_back({TileHeader, s, t, -1});
                // The tile was moved into the vector, so its flag is read from back().
                if (m_tiles.back().expanded)
                    appendOpenRows(m_rows, t);
            }
        }
        m_expandedIDs = stillExpanded;
    }
    endResetModel();
    emit countChanged();
}

// E.g. 3 files give 5 open rows (top, 3 files, bottom); no files give 2.
int SmartCleanResultsModel::openRowCount(const Tile &tile) const
{
    // Top edge, the files and the bottom edge; or the top edge and the "no
    // files" row, which closes the tile itself.
    return tile.item.files.isEmpty() ? 2 : 2 + int(tile.item.files.size());
}

void SmartCleanResultsModel::renumberHeaders(int fromTile)
{
    // Tiles lie in row order, so each header follows the previous tile's rows.
    for (size_t t = size_t(std::max(fromTile, 0)); t < m_tiles.size(); ++t) {
        Tile &tile = m_tiles[t];
        if (t == 0) {
            tile.headerRow = 1; // after the first section header
            continue;
        }
        const Tile &prev = m_tiles[t - 1];
        int row = prev.headerRow + 1 + (prev.expanded ? openRowCount(prev) : 0);
        if (tile.safety != prev.safety)
            ++row; // a section header in between
        tile.headerRow = row;
    }
}

void SmartCleanResultsModel::appendOpenRows(std::vector<Row> &rows, int t) const
{
    const Tile &tile = m_tiles[size_t(t)];
    const int s = int(tile.safety);
    rows.push_back({TileOpenTop, s, t, -1});
    if (tile.item.files.isEmpty()) {
        rows.push_back({TileNoFiles, s, t, -1});
        return;
    }
    for (int f = 0; f < tile.item.files.size(); ++f)
        rows.push_back({FileRow, s, t, f});
    rows.push_back({TileOpenBottom, s, t, -1});
}

void SmartCleanResultsModel::insertOpenRows(int t)
{
    Tile &tile = m_tiles[size_t(t)];
    // The open rows begin right after the tile's header.
    const int first = tile.headerRow + 1;
    const int n = openRowCount(tile);
    std::vector<Row> rows;
    rows.reserve(size_t(n));
    appendOpenRows(rows, t);

    beginInsertRows(QModelIndex(), first, first + n - 1);
    m_rows.insert(m_rows.begin() + first, rows.begin(), rows.end());
    // The flag and the later headers are updated before endInsertRows, so views reading data on
    // the insert notice see the new numbering.
    tile.expanded = true;
    renumberHeaders(t + 1);
    endInsertRows();
}

void SmartCleanResultsModel::removeOpenRows(int t)
{
    Tile &tile = m_tiles[size_t(t)];
    const int first = tile.headerRow + 1;
    const int n = openRowCount(tile);
    beginRemoveRows(QModelIndex(), first, first + n - 1);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + n);
    tile.expanded = false;
    // As with insertion, the numbering is right before views are told of the removal.
    renumberHeaders(t + 1);
    endRemoveRows();
}

// --- Model interface -----------------------------------------------------------

int SmartCleanResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> SmartCleanResultsModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {SafetyRole, "safety"},
        {ItemIdRole, "itemId"},
        {PositionInSectionRole, "positionInSection"},
        {CategoryNameRole, "categoryName"},
        {CategoryIconRole, "categoryIcon"},
        {CategoryColorRole, "categoryColor"},
        {ItemCountTextRole, "itemCountText"},
        {ItemSizeTextRole, "itemSizeText"},
        {FileCountRole, "fileCount"},
        {SelectedCountRole, "selectedCount"},
        {IsAllSelectedRole, "isAllSelected"},
        {IsExpandedRole, "isExpanded"},
        {FileIdRole, "fileId"},
        {FileNameRole, "fileName"},
        {FileSecondLineRole, "fileSecondLine"},
        {FileHasDetailRole, "fileHasDetail"},
        {FileSizeTextRole, "fileSizeText"},
        {IsSelectedRole, "isSelected"},
        {IsReadOnlyRole, "isReadOnly"},
        {IsLastFileRole, "isLastFile"},
        {TileTopFractionRole, "tileTopFraction"},
        {TileBottomFractionRole, "tileBottomFraction"},
    };
}

QVariant SmartCleanResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_rows.size()))
        return {};
    const Row &row = m_rows[size_t(index.row())];
    // The gradient fractions depend on the row's position in its tile, so they are computed per
    // row rather than read from the tile.
    if (role == TileTopFractionRole || role == TileBottomFractionRole) {
        double top = 0, bottom = 1;
        fractions(row, index.row(), &top, &bottom);
        return role == TileTopFractionRole ? top : bottom;
    }
    return rowData(row, role);
}

QVariant SmartCleanResultsModel::get(int row, const QString &roleName) const
{
    const QHash<int, QByteArray> roles = roleNames();
    // An unknown role name maps to -1 and yields an empty value.
    const int role = roles.key(roleName.toUtf8(), -1);
    if (role < 0)
        return {};
    return data(index(row), role);
}

bool SmartCleanResultsModel::isAllSelected(const Tile &tile) const
{
    // A tile with no files is never all selected; otherwise Unsafe files are ignored. E.g. with 4
    // files, 1 of them Unsafe, 3 selected safe or caution files make it all selected.
    if (tile.item.files.isEmpty())
        return false;
    return tile.selectedSelectableCount == tile.selectableCount;
}

QVariant SmartCleanResultsModel::rowData(const Row &row, int role) const
{
    if (role == KindRole)
        return int(row.kind);
    // Section header rows have no tile: they answer only their kind, their section as safety, and
    // an empty item id.
    if (row.tile < 0) {
        if (role == SafetyRole)
            return row.section;
        if (role == ItemIdRole)
            return QString();
        return {};
    }
    const Tile &tile = m_tiles[size_t(row.tile)];
    const CleanableItem &item = tile.item;
    // The first switch answers roles shared by tile and file rows; file points to a file only for
    // file rows.
    const CleanableFile *file = row.file >= 0 ? &item.files[row.file] : nullptr;
    switch (role) {
    case SafetyRole:
        // A file row shows its own safety; the tile's other rows show the item's dominant one.
        return int(file ? file->safetyLevel : item.dominantSafety());
    case ItemIdRole:
        return idText(item.id);
    case PositionInSectionRole:
        return tile.positionInSection;
    case CategoryNameRole:
        return item.categoryName();
    case CategoryIconRole:
        return item.categoryIcon();
    case CategoryColorRole:
        return item.categoryColor();
    case ItemCountTextRole:
        return SmartCleanDisplay::itemCountText(item.files.size());
    case ItemSizeTextRole:
        return SmartCleanDisplay::sizeText(item.size);
    case FileCountRole:
        return int(item.files.size());
    case SelectedCountRole:
        return tile.selectedCount;
    case IsAllSelectedRole:
        return isAllSelected(tile);
    case IsExpandedRole:
        return tile.expanded;
    case IsReadOnlyRole:
        // A row is locked when the whole list is read-only, or when it is an Unsafe file.
        return m_readOnly || (file && file->safetyLevel == SafetyLevel::Unsafe);
    default:
        break;
    }
    // The file-only roles stay empty for the tile's header, edges and "no files" rows.
    if (!file)
        return {};
    switch (role) {
    case FileIdRole:
        return idText(file->id);
    case FileNameRole:
        return file->name;
    case FileSecondLineRole:
        return SmartCleanDisplay::fileSecondLine(*file);
    case FileHasDetailRole:
        return file->detail.has_value();
    case FileSizeTextRole:
        return SmartCleanDisplay::sizeText(file->size);
    case IsSelectedRole:
        // Read from the cached flags that rebuild and syncSelection keep in step with the view
        // model.
        return bool(tile.selected[size_t(row.file)]);
    case IsLastFileRole:
        return row.file == int(item.files.size()) - 1;
    default:
        break;
    }
    return {};
}

// Worked example: an open tile with 2 files totals 58 + 7 + 2 × 38 + 6 = 147. Its second file row
// (offset 3) has 58 + 7 + 38 = 103 above, giving top 103/147 ≈ 0.70 and bottom 141/147 ≈ 0.96. The
// bottom edge then runs from 0.96 to 1.
void SmartCleanResultsModel::fractions(const Row &row, int rowIndex, double *top, double *bottom) const
{
    *top = 0;
    *bottom = 1;
    if (row.tile < 0)
        return;
    const Tile &tile = m_tiles[size_t(row.tile)];
    // A closed tile's header spans the whole gradient, 0 to 1.
    if (!tile.expanded)
        return;
    // Estimated heights of the header, the rows above this one, this one and
    // the whole tile.
    const int files = int(tile.item.files.size());
    const double fileHeight = estimatedHeight(FileRow);
    const double total = estimatedHeight(TileHeader) + estimatedHeight(TileOpenTop)
        + (files > 0 ? files * fileHeight + estimatedHeight(TileOpenBottom) : estimatedHeight(TileNoFiles));
    const int offset = rowIndex - tile.headerRow; // 0 for the header
    double above = 0;
    if (offset > 0)
        above += estimatedHeight(TileHeader);
    if (offset > 1)
        above += estimatedHeight(TileOpenTop);
    if (row.kind == FileRow)
        above += row.file * fileHeight;
    else if (row.kind == TileOpenBottom || row.kind == TileNoFiles)
        above = total - estimatedHeight(row.kind);
    *top = above / total;
    *bottom = (above + estimatedHeight(row.kind)) / total;
}

// --- Opening and closing -------------------------------------------------------

bool SmartCleanResultsModel::isExpanded(const QString &itemID) const
{
    // An unknown or unparsable id gives false.
    const auto it = m_tileOfItem.constFind(QUuid::fromString(itemID));
    return it != m_tileOfItem.constEnd() && m_tiles[size_t(*it)].expanded;
}

void SmartCleanResultsModel::setExpanded(const QString &itemID, bool expanded)
{
    const QUuid id = QUuid::fromString(itemID);
    const auto it = m_tileOfItem.constFind(id);
    if (it == m_tileOfItem.constEnd())
        return;
    const int t = *it;
    Tile &tile = m_tiles[size_t(t)];
    if (tile.expanded == expanded)
        return;
    // The id set is updated along with the rows, so the open state survives the next rebuild.
    if (expanded) {
        m_expandedIDs.insert(id);
        insertOpenRows(t);
    } else {
        m_expandedIDs.remove(id);
        removeOpenRows(t);
    }
    // The header's own row does not move, but its expanded flag and fractions change with the
    // tile.
    const QModelIndex header = index(m_tiles[size_t(t)].headerRow);
    emit dataChanged(header, header, {IsExpandedRole, TileTopFractionRole, TileBottomFractionRole});
    emit countChanged();
}

void SmartCleanResultsModel::toggleExpandedAt(int row)
{
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].tile < 0)
        return;
    const Tile &tile = m_tiles[size_t(m_rows[size_t(row)].tile)];
    // Goes through the item's id, the same path QML's setExpanded calls take.
    setExpanded(idText(tile.item.id), !tile.expanded);
}

int SmartCleanResultsModel::headerRowOf(const QString &itemID) const
{
    const auto it = m_tileOfItem.constFind(QUuid::fromString(itemID));
    return it == m_tileOfItem.constEnd() ? -1 : m_tiles[size_t(*it)].headerRow;
}

int SmartCleanResultsModel::rowOfFile(const QString &fileID) const
{
    const auto it = m_fileIndex.constFind(QUuid::fromString(fileID));
    if (it == m_fileIndex.constEnd())
        return -1;
    const Tile &tile = m_tiles[size_t(it->first)];
    // A file sits after the header and the top edge: header + 2 + its index. A closed tile shows
    // no file rows, so -1.
    return tile.expanded ? tile.headerRow + 2 + it->second : -1;
}

// --- Selection -----------------------------------------------------------------

void SmartCleanResultsModel::toggleTileSelectionAt(int row)
{
    // Only headers of tiles with files can toggle, and never while read-only.
    if (!m_viewModel || m_readOnly || row < 0 || row >= int(m_rows.size()))
        return;
    const Row &r = m_rows[size_t(row)];
    if (r.kind != TileHeader)
        return;
    const int t = r.tile;
    const Tile &tile = m_tiles[size_t(t)];
    if (tile.item.files.isEmpty())
        return; // no select button without files
    const QUuid itemID = tile.item.id;
    // A fully selected tile is deselected as a whole; anything less selects the whole category.
    const bool all = isAllSelected(tile);
    // The view model notifies once per file; compare once, when it is done.
    m_driving = true;
    if (all)
        m_viewModel->deselectCategory(itemID);
    else
        m_viewModel->selectCategory(itemID);
    m_driving = false;
    syncSelection(t);
}

void SmartCleanResultsModel::toggleFileAt(int row)
{
    if (!m_viewModel || row < 0 || row >= int(m_rows.size()))
        return;
    const Row &r = m_rows[size_t(row)];
    if (r.kind != FileRow)
        return;
    const Tile &tile = m_tiles[size_t(r.tile)];
    const CleanableFile &file = tile.item.files[r.file];
    // Locked rows ignore the toggle, matching IsReadOnlyRole.
    if (m_readOnly || file.safetyLevel == SafetyLevel::Unsafe)
        return; // a locked row has no check box
    const int t = r.tile;
    const QUuid fileID = file.id;
    const QUuid itemID = tile.item.id;
    m_driving = true;
    m_viewModel->toggleFile(fileID, itemID);
    m_driving = false;
    syncSelection(t);
}

void SmartCleanResultsModel::onSelectionChanged()
{
    // Changes made elsewhere rescan every tile; changes made from here are synced by their caller.
    if (!m_driving)
        syncSelection();
}

void SmartCleanResultsModel::syncSelection(int only)
{
    if (!m_viewModel)
        return;
    const QSet<QUuid> &selection = m_viewModel->selectedFileIDs();
    // A tile index limits the scan to that tile; a negative one scans them all.
    const size_t first = only >= 0 ? size_t(only) : 0;
    const size_t last = only >= 0 ? size_t(only) + 1 : m_tiles.size();
    // The bound on m_tiles.size() also stops an index past the last tile.
    for (size_t t = first; t < last && t < m_tiles.size(); ++t) {
        Tile &tile = m_tiles[t];
        const bool wasAll = isAllSelected(tile);
        const int wasCount = tile.selectedCount;
        int changedFirst = -1, changedLast = -1;
        for (int f = 0; f < tile.item.files.size(); ++f) {
            const CleanableFile &file = tile.item.files[f];
            const bool on = selection.contains(file.id);
            // Unchanged files are skipped. The changed range runs from the first to the last
            // change; e.g. changes to files 1 and 3 signal rows for files 1 to 3, file 2 included.
            if (tile.selected[size_t(f)] == on)
                continue;
            tile.selected[size_t(f)] = on;
            const int delta = on ? 1 : -1;
            tile.selectedCount += delta;
            if (file.safetyLevel != SafetyLevel::Unsafe)
                tile.selectedSelectableCount += delta;
            if (changedFirst < 0)
                changedFirst = f;
            changedLast = f;
        }
        if (changedFirst < 0)
            continue;
        // A closed tile has no file rows to notify.
        if (tile.expanded)
            emit dataChanged(index(tile.headerRow + 2 + changedFirst), index(tile.headerRow + 2 + changedLast),
                             {IsSelectedRole});
        // The header is notified only when its count or its all-selected state actually changed.
        if (tile.selectedCount != wasCount || isAllSelected(tile) != wasAll) {
            const QModelIndex header = index(tile.headerRow);
            emit dataChanged(header, header, {SelectedCountRole, IsAllSelectedRole});
        }
    }
}
