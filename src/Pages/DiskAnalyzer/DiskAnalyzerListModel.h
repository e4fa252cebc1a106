#pragma once

#include "Engine/ViewModelFollower.h"
#include "Models/DiskItem.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerRow.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class DiskAnalyzerViewModel;
Q_MOC_INCLUDE("Pages/DiskAnalyzer/DiskAnalyzerViewModel.h")

// The Disk Analyzer's folder list: one row per item of the view model's
// shown level (the last opened folder's sub-folders, else the top level), in
// its order, with what the row shows made into text (DiskAnalyzerRow) and its
// selection.
//
// It follows the view model with row changes only, never a reset: opening a
// folder or jumping back removes the old level's rows and inserts the new
// one's; a deletion removes exactly the rows that went; a selection change
// reaches the rows whose check mark changes as dataChanged, and a change of
// the root total (after a deletion at the top) the percentages and bars.
//
// Selection is never stored here: rows read it from the view model, and
// toggles and openings go through it. Main thread only.
class DiskAnalyzerListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DiskAnalyzerViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        NameRole,
        PathRole,
        IsDirectoryRole,
        IconRole,
        // "N items" for a folder, empty for a file.
        CountTextRole,
        SizeTextRole,
        // Of the whole scan's total ("12.0%").
        PercentTextRole,
        // The size bar's fill, 0 to 1, and its band's colour name.
        BarFractionRole,
        BarColorKeyRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    explicit DiskAnalyzerListModel(QObject *parent = nullptr);
    ~DiskAnalyzerListModel() override;

    DiskAnalyzerViewModel *viewModel() const { return m_viewModel.get(); }
    // Follows `vm` from now on (nullptr: no rows). The switch removes the old
    // rows and inserts the new ones.
    void setViewModel(DiskAnalyzerViewModel *vm);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }
    // The record of a row; null out of range.
    DiskItemPtr itemAt(int row) const;

    // The row's check box: the view model's toggleSelect of that record.
    // Rows out of range change nothing.
    Q_INVOKABLE void toggleAt(int row);
    // The row's body or chevron: opens the row's folder (the view model's
    // navigateInto of that record). Does nothing for a file row or a row out
    // of range.
    Q_INVOKABLE void openAt(int row);
    // A role of a row by name ("percentText", ...), for tests and tools;
    // invalid for rows out of range or unknown names.
    Q_INVOKABLE QVariant get(int row, const QString &roleName) const;
    // The row named `name`, or -1.
    Q_INVOKABLE int rowOf(const QString &name) const;

signals:
    void viewModelChanged();
    void countChanged();

private:
    struct Row
    {
        DiskItemPtr item;
        bool selected = false; // what the row last showed
        // Its texts and bar against the current root total, made when first
        // asked for (a row scrolled into view).
        mutable std::optional<DiskAnalyzerRow> shown;
    };

    void syncRows();
    void syncSelection();
    void syncTotal();
    void removeAll();
    QVariant rowData(int row, int role) const;

    ViewModelFollower<DiskAnalyzerViewModel> m_viewModel;
    std::vector<Row> m_rows;
    qint64 m_total = 0;
};
