#pragma once

#include "Models/DiskItem.h"
#include "Services/DiskAnalyzer/DiskTopMost.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

#include <memory>
#include <vector>

// The flat index of the Disk Analyzer: every item of the shown tree and of
// every list built since, by id. It holds the records themselves (shared),
// never copies. It also keeps the set of its ids (so selecting everything is
// a shared copy) and the items it was given at the top, from which the
// top-most of all its items follow without a pass over every record. One
// thread at a time (the view model's, the main thread; or the pool that
// builds it before the hand-over).
class DiskItemIndex
{
public:
    // Empties the index, then adds `rootItems` and all their descendants.
    void flattenAllItems(const std::vector<DiskItemPtr> &rootItems);
    // Adds the item and all its descendants (an entry with the same id is
    // replaced). Null, and a record indexed already, change nothing.
    void flattenItem(const DiskItemPtr &item);
    // flattenItem for each, in order.
    void flattenItems(const std::vector<DiskItemPtr> &items);
    void clear();
    // Takes over the entries of an index built elsewhere (on the pool, for a
    // big tree), with whatever it has worked out already: the same as
    // flattenAllItems over the same items, counted as one change. `built` is
    // left empty.
    void replaceWith(DiskItemIndex &&built);

    // The record with `id`, or null.
    DiskItemPtr find(const QUuid &id) const { return m_items.value(id); }
    bool contains(const QUuid &id) const { return m_items.contains(id); }
    // Whether the entry of the record's id is that very record.
    bool holds(const DiskItemPtr &item) const
    {
        const auto it = m_items.constFind(item->id);
        return it != m_items.cend() && it.value() == item;
    }
    qsizetype size() const { return m_items.size(); }
    const QHash<QUuid, DiskItemPtr> &items() const { return m_items; }
    // Each record given to flattenItem (not indexed already at the time)
    // since the last clear, in order: every indexed item lies in the subtree
    // of one of them.
    const std::vector<DiskItemPtr> &tops() const { return m_tops; }
    // Every id of the index (implicitly shared: a copy costs nothing until
    // one side changes).
    const QSet<QUuid> &ids() const { return m_ids; }
    // The top-most of all indexed items (DiskTopMost): what deleting a
    // selection of every id moves, and its total. Worked out on the first
    // call after a change (over the items given at the top, never over every
    // record), then shared; never null.
    std::shared_ptr<const DiskTopMost> topMost() const;
    // Changes whenever an entry is added, replaced or removed.
    quint64 generation() const { return m_generation; }

private:
    QHash<QUuid, DiskItemPtr> m_items;
    QSet<QUuid> m_ids;
    // See tops().
    std::vector<DiskItemPtr> m_tops;
    quint64 m_generation = 0;
    mutable std::shared_ptr<const DiskTopMost> m_topMost;
    mutable quint64 m_topMostGeneration = ~0ull;
};
