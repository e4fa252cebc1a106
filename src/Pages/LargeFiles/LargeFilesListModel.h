#pragma once

#include "Engine/ViewModelFollower.h"
#include "Models/FoundFile.h"
#include "Pages/LargeFiles/LargeFilesRowInfo.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>

#include <vector>

class LargeFilesViewModel;
Q_MOC_INCLUDE("Pages/LargeFiles/LargeFilesViewModel.h")

// The Large Files results list: one row per file of the view model's
// filteredFiles, in its order, with everything a row shows already made into
// text (size, date, extension badge, symbol, colour) and its selection.
//
// It follows the view model: a kind filter change, a new list or a deletion
// removes and inserts exactly the rows that leave and come (a new scan
// removes every row and inserts the new ones); a selection change reaches the
// rows whose check mark changes as dataChanged. The model is never reset.
//
// Selection is never stored here: rows read it from the view model, and
// toggles go through it. Main thread only.
class LargeFilesListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LargeFilesViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        FileIdRole = Qt::UserRole + 1,
        NameRole,
        PathRole,
        // The folder that holds the file, as a path.
        ParentPathRole,
        // The upper-case extension ("MP4"), empty without one.
        BadgeRole,
        // The row's symbol, by extension (typeIcon).
        IconRole,
        // The row's colour key, by stored kind (rowColorKey).
        ColorKeyRole,
        SizeTextRole,
        DateTextRole,
        // Whether the row draws a size bar (size above 1,000,000,000 bytes).
        HasSizeBarRole,
        // The bar's fill: the size over the largest listed size, 0 to 1.
        SizeFractionRole,
        IsSelectedRole,
        // The last row (no divider under it).
        IsLastRole,
    };
    Q_ENUM(Role)

    explicit LargeFilesListModel(QObject *parent = nullptr);
    ~LargeFilesListModel() override;

    LargeFilesViewModel *viewModel() const { return m_viewModel.get(); }
    // Follows `vm` from now on (nullptr: no rows). The switch removes the old
    // rows and inserts the new ones.
    void setViewModel(LargeFilesViewModel *vm);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    // The row's check box or a click on the row: the view model's toggleFile
    // for that file. Rows out of range change nothing.
    Q_INVOKABLE void toggleAt(int row);
    // The row's folder button: the view model reveals the file in the file
    // manager. Rows out of range do nothing.
    Q_INVOKABLE void revealAt(int row);
    // Every role of a row in one record, for tests and tools; the empty
    // record (isValid false) for rows out of range.
    Q_INVOKABLE LargeFilesRowInfo rowAt(int row) const;
    // The row of the file `fileId`, or -1.
    Q_INVOKABLE int rowOf(const QString &fileId) const;

signals:
    void viewModelChanged();
    void countChanged();

private:
    struct Row
    {
        FoundFile file;
        // What the row last showed.
        bool selected = false;
        double fraction = 0;
    };

    void sync();
    void removeAll();
    double fractionOf(const FoundFile &file, qint64 largest) const;
    QVariant rowData(int row, int role) const;

    ViewModelFollower<LargeFilesViewModel> m_viewModel;
    std::vector<Row> m_rows;
};
