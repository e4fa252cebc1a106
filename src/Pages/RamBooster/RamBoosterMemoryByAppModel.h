#pragma once

#include "Models/MemoryModels.h"
#include "Pages/RamBooster/RamBoosterProcessRow.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class RamBoosterViewModel;
Q_MOC_INCLUDE("Pages/RamBooster/RamBoosterViewModel.h")

// The Free Up RAM page's memory-by-app list: one row per entry of the view
// model's topApps, largest first, with every text and figure a row shows.
//
// Each refresh of the view model brings a whole new list (new identities);
// the rows are updated in place (dataChanged), and only the difference in
// length is inserted or removed, so the list never resets while it is shown.
// A new memory snapshot changes the shares and bar tones; a change of the
// unfolded row changes `expanded`.
//
// Main thread only; never calls the memory service itself.
class RamBoosterMemoryByAppModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RamBoosterViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // "N apps", the header's count.
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)

public:
    enum Role {
        AppIdRole = Qt::UserRole + 1, // AppMemoryInfo.idString
        NameRole,
        IconRole,             // symbol name
        MultiProcessRole,     // two or more processes: unfolds, shows a chevron
        ProcessCountTextRole, // "N processes"
        BarFractionRole,      // totalRSS / max(largest totalRSS, 1)
        BarToneRole,          // RamBoosterDisplay::BarTone as int
        RssTextRole,          // totalRSS in memory style
        ShareTextRole,        // share of physical memory, "%.1f%%"
        ExpandedRole,         // the view model's unfolded row
        IsLastRole,           // no divider below the last row
        ProcessesRole,        // QList<RamBoosterProcessRow>, in the entry's order
    };
    Q_ENUM(Role)

    explicit RamBoosterMemoryByAppModel(QObject *parent = nullptr);

    RamBoosterViewModel *viewModel() const { return m_viewModel; }
    // Follows another view model (null for none), rows updated in place.
    void setViewModel(RamBoosterViewModel *viewModel);

    int count() const { return int(m_apps.size()); }
    QString countText() const;

    // Unfolds or folds the row at `row` through the view model; no effect
    // for a row of fewer than two processes or outside the list.
    Q_INVOKABLE void toggle(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // An invalid QVariant for an index outside the list or an unknown role.
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void viewModelChanged();
    void countChanged();

private:
    void takeApps();
    void memoryChanged();
    void expansionChanged();

    QPointer<RamBoosterViewModel> m_viewModel;
    QList<AppMemoryInfo> m_apps;
    quint64 m_totalBytes = 0;
};
