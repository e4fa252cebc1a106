#pragma once

#include <QtQml/qqmlregistration.h>
#include "Engine/ViewModelFollower.h"
#include "Models/CleanableItem.h"
#include "Models/Models.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <vector>

class SmartCleanViewModel;
Q_MOC_INCLUDE("Pages/SmartClean/SmartCleanViewModel.h")

// The Smart Clean results as one flat list for one ListView: the "safe",
// "caution" and "protected" sections in that order (empty ones left out), each
// a section header followed by its category tiles; an open tile adds a top
// edge, one row per file and a bottom edge (or, without files, the top edge
// and a "no files" row).
//
// Why flat: a tile can hold 500 files and three open tiles must scroll
// smoothly; nested lists inside a Flickable build every row at once, one
// ListView over one model builds only the rows on screen.
//
// Which tiles are open lives here, keyed by item id, so it survives delegates
// being destroyed as they scroll away. Opening and closing insert and remove
// rows; selection changes of the view model reach the rows as dataChanged;
// the model is reset only when the view model's results are replaced.
//
// Selection itself is never stored here: it is read from the view model, and
// every change goes through it. Main thread only.
class SmartCleanResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SmartCleanViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // When true no tile offers its badge or select button and every file row
    // is read-only (the results view leaves it false).
    Q_PROPERTY(bool isReadOnly READ isReadOnly WRITE setIsReadOnly NOTIFY isReadOnlyChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int tileCount READ tileCount NOTIFY countChanged)

public:
    enum Kind {
        SectionHeader, // "Safe to Delete", "Use Caution", "Protected"
        TileHeader,    // one item: dot, icon, name, count and size, badge, select button, chevron
        TileOpenTop,   // the divider under an open tile's header
        FileRow,       // one file of an open tile
        TileNoFiles,   // "No files found": the last row of an open tile without files
        TileOpenBottom // the bottom edge of an open tile with files
    };
    Q_ENUM(Kind)

    enum Role {
        KindRole = Qt::UserRole + 1,
        // The section's level for a section header, the item's dominant
        // safety for the rows of a tile, the file's level for a file row.
        SafetyRole,
        // The item (tile) a row belongs to; empty for section headers.
        ItemIdRole,
        // Position of the tile in its section, from 0.
        PositionInSectionRole,
        CategoryNameRole,
        CategoryIconRole,
        CategoryColorRole,
        // "<count> items" and the item's size as text.
        ItemCountTextRole,
        ItemSizeTextRole,
        FileCountRole,
        // Files of the item that are selected.
        SelectedCountRole,
        // False without files; true when no file may be selected (all
        // unsafe); else whether every file that is not unsafe is selected.
        IsAllSelectedRole,
        IsExpandedRole,
        FileIdRole,
        FileNameRole,
        // The file's detail when it has one, else its path.
        FileSecondLineRole,
        FileHasDetailRole,
        FileSizeTextRole,
        IsSelectedRole,
        // True for unsafe files (and for every row of a read-only model).
        IsReadOnlyRole,
        // The last file of its tile (no divider under it).
        IsLastFileRole,
        // Where the row lies within its tile, as fractions of the tile's
        // estimated height (0 at the top, 1 at the bottom): the tile's edge
        // fades from top to bottom across all its rows.
        TileTopFractionRole,
        TileBottomFractionRole,
    };
    Q_ENUM(Role)

    explicit SmartCleanResultsModel(QObject *parent = nullptr);
    ~SmartCleanResultsModel() override;

    SmartCleanViewModel *viewModel() const { return m_viewModel.get(); }
    // Follows `vm`'s results and selection from now on (nullptr: empty).
    void setViewModel(SmartCleanViewModel *vm);
    bool isReadOnly() const { return m_readOnly; }
    void setIsReadOnly(bool on);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    int tileCount() const { return int(m_tiles.size()); }

    // --- Opening and closing tiles ------------------------------------------

    // Whether the tile of `itemID` is open (false for unknown ids).
    Q_INVOKABLE bool isExpanded(const QString &itemID) const;
    // Opens or closes the tile of `itemID`: inserts or removes its rows.
    // Unknown ids change nothing.
    Q_INVOKABLE void setExpanded(const QString &itemID, bool expanded);
    // Flips the tile whose row (any of its rows) is `row`.
    Q_INVOKABLE void toggleExpandedAt(int row);
    // Row of the tile header of `itemID`, or -1.
    Q_INVOKABLE int headerRowOf(const QString &itemID) const;
    // Row of the file `fileID` while its tile is open, or -1.
    Q_INVOKABLE int rowOfFile(const QString &fileID) const;

    // --- Selection, through the view model -----------------------------------

    // The tile's select button: deselectCategory when every selectable file
    // is selected, else selectCategory. Ignored on a read-only model and on
    // rows that are not tile headers.
    Q_INVOKABLE void toggleTileSelectionAt(int row);
    // A file row's check box: toggleFile for that file. Ignored for
    // read-only rows (unsafe files) and rows that are not file rows.
    Q_INVOKABLE void toggleFileAt(int row);

    // A role of a row by name, for tests and tools ("isSelected", ...).
    Q_INVOKABLE QVariant get(int row, const QString &roleName) const;

signals:
    void viewModelChanged();
    void isReadOnlyChanged();
    void countChanged();

private:
    struct Tile
    {
        CleanableItem item;
        SafetyLevel safety = SafetyLevel::Safe;
        int positionInSection = 0;
        // What the rows last showed of the selection, per file.
        std::vector<bool> selected;
        int selectedCount = 0;
        int selectableCount = 0;
        int selectedSelectableCount = 0;
        bool expanded = false;
        int headerRow = 0; // kept current on every insert and removal
    };
    struct Row
    {
        Kind kind;
        int section; // SafetyLevel as int, for section headers
        int tile;    // index into m_tiles, -1 for section headers
        int file;    // index into the item's files, -1 otherwise
    };

    void rebuild();
    void clear();
    void appendOpenRows(std::vector<Row> &rows, int tile) const;
    void insertOpenRows(int tile);
    void removeOpenRows(int tile);
    void renumberHeaders(int fromTile);
    int openRowCount(const Tile &tile) const;
    bool isAllSelected(const Tile &tile) const;
    // Compares the selection of the given tiles (all when `tile` is -1) with
    // what the rows show and emits dataChanged where it differs.
    void syncSelection(int tile = -1);
    void onSelectionChanged();
    QVariant rowData(const Row &row, int role) const;
    void fractions(const Row &row, int rowIndex, double *top, double *bottom) const;

    ViewModelFollower<SmartCleanViewModel> m_viewModel;
    bool m_readOnly = false;
    std::vector<Tile> m_tiles;
    std::vector<Row> m_rows;
    QSet<QUuid> m_expandedIDs;
    QHash<QUuid, int> m_tileOfItem;
    QHash<QUuid, std::pair<int, int>> m_fileIndex; // file id -> (tile, file)
    // While this model drives the view model it compares only the tile it
    // changed, once, when the view model returns.
    bool m_driving = false;
};
