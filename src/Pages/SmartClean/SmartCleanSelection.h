#pragma once

#include "Models/CleanableItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <vector>

// Which files of a Smart Clean scan the user has chosen, and the rules that
// read the choice against the scan's items. It holds ids only: an id that
// matches no file of the items is kept and counts for nothing.
//
// A plain value: it emits nothing (the view model that holds it announces
// every change) and never looks at the disk. Any thread, one at a time.
class SmartCleanSelection
{
public:
    const QSet<QUuid> &ids() const { return m_ids; }
    bool isEmpty() const { return m_ids.isEmpty(); }
    int count() const { return int(m_ids.size()); }
    bool contains(const QUuid &id) const { return m_ids.contains(id); }

    void replace(QSet<QUuid> ids) { m_ids = std::move(ids); }
    // Flips the membership of `id`, whatever it names.
    void toggle(const QUuid &id);
    void insert(const QUuid &id) { m_ids.insert(id); }
    void remove(const QUuid &id) { m_ids.remove(id); }

    // The ids as QML passes them (the records' idString texts), sorted.
    QStringList idTexts() const;
    // The ids of `texts`; a text that is no id is left out.
    static QSet<QUuid> fromIdTexts(const QStringList &texts);
    // The first item of `items` with `itemID`; null when there is none.
    static const CleanableItem *findItem(const QList<CleanableItem> &items, const QUuid &itemID);

    // The selection a finished scan starts with: the safe files of the items
    // that are safe as a whole (nothing of caution or unsafe items, nor the
    // caution files of safe items).
    static QSet<QUuid> preselection(const QList<CleanableItem> &items);
    // Every safe file of `items`, whatever the safety of the item holding it.
    static QSet<QUuid> allSafe(const QList<CleanableItem> &items);
    // The files of `item` a category choice adds: all but the unsafe ones, in
    // the item's order.
    static QList<QUuid> selectable(const CleanableItem &item);

    // Sum of the sizes of the chosen files of `items`.
    qint64 totalBytes(const QList<CleanableItem> &items) const;
    // Number of the files of `item` that are chosen.
    int countIn(const CleanableItem &item) const;
    // False for an item without files; true when it has no file that is not
    // unsafe; else whether every such file is chosen.
    bool isAllSelectedIn(const CleanableItem &item) const;
    // The clean's plan: running sums of the sizes of the chosen files in the
    // items' order; element k is the size of the first k files, so the plan
    // of an empty choice is {0}.
    std::vector<qint64> runningSums(const QList<CleanableItem> &items) const;

private:
    QSet<QUuid> m_ids;
};
