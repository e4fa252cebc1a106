#pragma once

#include "Models/DiskItem.h"
#include "Services/DiskAnalyzer/DiskItemIndex.h"
#include "Services/DiskAnalyzer/DiskTopMost.h"

#include <QSet>
#include <QUuid>

#include <memory>
#include <vector>

// The Disk Analyzer's selection: a set of item ids, whole subtrees at a time,
// and what deleting it would move. Reads the index it is given (which must
// outlive it). The top-most selected items (indexed, with no selected item
// above them) and their byte total are worked out once per change of the
// selection or the index (the records no selected record holds in its
// subtree first, then their paths), and then read for free; they are put in
// path order on the first read of the list itself. A selection of every id of
// an unchanged index takes the index's own top-most items. One thread (the
// index's).
class DiskSelection
{
public:
    explicit DiskSelection(const DiskItemIndex &index);

    const QSet<QUuid> &selectedItems() const { return m_selected; }
    bool isSelected(const QUuid &id) const { return m_selected.contains(id); }
    qsizetype count() const { return m_selected.size(); }
    bool isEmpty() const { return m_selected.isEmpty(); }
    // Changes with every change of the selection.
    quint64 generation() const { return m_generation; }
    // Whether nothing has changed on either side since a Select All (the
    // selection is then every id of the index).
    bool isAllOfIndex() const;

    // Selects the item and every item of its subtree (its own children, not
    // the index's). Returns whether anything changed.
    bool addSelection(const DiskItem &item);
    // Deselects the item and its whole subtree. Returns whether anything
    // changed.
    bool removeSelection(const DiskItem &item);
    // removeSelection when the item is selected, else addSelection.
    void toggleSelect(const DiskItem &item);
    // Every id of the index; items indexed later are not selected.
    void selectAll();
    // Nothing.
    void deselectAll();

    // Whether a selected, indexed item lies above `item`: its path is a
    // leading part of the item's path ending at a "/" ("/a/Music" is above
    // "/a/Music/x", not above "/a/Music Videos"); an item at the same path
    // does not count.
    bool hasSelectedParent(const DiskItem &item) const;
    // The selected, indexed items without a selected item above them, one per
    // path (a folder indexed under several ids is moved and counted once),
    // ordered by path.
    const std::vector<DiskItemPtr> &topMostSelected() const;
    // The sum of the top-most selected items' sizes: the bytes deleting the
    // selection would move to the Trash; 0 for an empty selection.
    qint64 totalSelectedSize() const;

private:
    void refresh() const;
    // Selected, indexed records such that every selected, indexed record
    // lies at or below the path of one of them: found going down from the
    // index's tops, or starting from the selected ids.
    std::vector<DiskItemPtr> candidatesFromTops() const;
    std::vector<DiskItemPtr> candidatesFromSelection() const;

    const DiskItemIndex &m_index;
    QSet<QUuid> m_selected;
    quint64 m_generation = 0;
    // The generations of the selection and the index right after the last
    // Select All.
    quint64 m_allSelection = ~0ull;
    quint64 m_allIndex = ~0ull;

    mutable quint64 m_seenSelection = ~0ull;
    mutable quint64 m_seenIndex = ~0ull;
    // Never null.
    mutable std::shared_ptr<const DiskTopMost> m_topMost = std::make_shared<const DiskTopMost>();
};
