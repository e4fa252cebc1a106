#pragma once

#include "Models/DiskItem.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <vector>

// The flat index of the Disk Analyzer: every item of the shown tree and of
// every list built since, by id. It holds the records themselves (shared),
// never copies. One thread at a time (the view model's, the main thread).
class DiskItemIndex
{
public:
    // Empties the index, then adds `rootItems` and all their descendants.
    void flattenAllItems(const std::vector<DiskItemPtr> &rootItems);
    // Adds the item and all its descendants (an entry with the same id is
    // replaced). Null is ignored.
    void flattenItem(const DiskItemPtr &item);
    // flattenItem for each, in order.
    void flattenItems(const std::vector<DiskItemPtr> &items);
    void clear();
    // Takes over the entries of an index built elsewhere (on the pool, for a
    // big tree): the same as flattenAllItems over the same items, counted as
    // one change. `built` is left empty.
    void replaceWith(DiskItemIndex &&built);

    // The record with `id`, or null.
    DiskItemPtr find(const QUuid &id) const { return m_items.value(id); }
    bool contains(const QUuid &id) const { return m_items.contains(id); }
    qsizetype size() const { return m_items.size(); }
    const QHash<QUuid, DiskItemPtr> &items() const { return m_items; }
    // Changes whenever an entry is added, replaced or removed.
    quint64 generation() const { return m_generation; }

private:
    QHash<QUuid, DiskItemPtr> m_items;
    quint64 m_generation = 0;
};
