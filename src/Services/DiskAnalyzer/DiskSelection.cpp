#include "Services/DiskAnalyzer/DiskSelection.h"

DiskSelection::DiskSelection(const DiskItemIndex &index)
    : m_index(index)
{
}

bool DiskSelection::isAllOfIndex() const
{
    return m_generation == m_allSelection && m_index.generation() == m_allIndex;
}

bool DiskSelection::addSelection(const DiskItem &item)
{
    const qsizetype before = m_selected.size();
    std::vector<const DiskItem *> stack{&item};
    while (!stack.empty()) {
        const DiskItem *next = stack.back();
        stack.pop_back();
        m_selected.insert(next->id);
        for (const DiskItemPtr &child : next->children)
            stack.push_back(child.get());
    }
    if (m_selected.size() == before)
        return false;
    ++m_generation;
    return true;
}

bool DiskSelection::removeSelection(const DiskItem &item)
{
    bool changed = false;
    std::vector<const DiskItem *> stack{&item};
    while (!stack.empty()) {
        const DiskItem *next = stack.back();
        stack.pop_back();
        changed = m_selected.remove(next->id) || changed;
        for (const DiskItemPtr &child : next->children)
            stack.push_back(child.get());
    }
    if (changed)
        ++m_generation;
    return changed;
}

void DiskSelection::toggleSelect(const DiskItem &item)
{
    if (m_selected.contains(item.id))
        removeSelection(item);
    else
        addSelection(item);
}

void DiskSelection::selectAll()
{
    m_selected = m_index.ids();
    ++m_generation;
    m_allSelection = m_generation;
    m_allIndex = m_index.generation();
}

void DiskSelection::deselectAll()
{
    m_selected.clear();
    ++m_generation;
}

void DiskSelection::refresh() const
{
    if (m_seenSelection == m_generation && m_seenIndex == m_index.generation())
        return;
    m_seenSelection = m_generation;
    m_seenIndex = m_index.generation();
    if (isAllOfIndex()) {
        m_topMost = m_index.topMost();
        return;
    }

    if (m_selected.isEmpty()) {
        m_topMost = std::make_shared<const DiskTopMost>();
        return;
    }
    // Either way every selected, indexed item gets a candidate at or above
    // its path, and DiskTopMost settles the rest by path. Most of the index
    // selected (a Select All with a few folders cleared since): going down
    // from the index's tops stops at the first selected record of each
    // branch. Otherwise: starting from the few selected ones.
    const bool most = m_selected.size() > m_index.size() / 2;
    m_topMost = std::make_shared<const DiskTopMost>(DiskTopMost::of(most ? candidatesFromTops() : candidatesFromSelection()));
}

std::vector<DiskItemPtr> DiskSelection::candidatesFromTops() const
{
    // Every indexed record lies in the subtree of a top of the index, so the
    // first selected record down each branch is at or above every selected
    // record of that branch; only what is not selected is walked through.
    std::vector<DiskItemPtr> candidates;
    std::vector<const DiskItemPtr *> stack;
    for (const DiskItemPtr &top : m_index.tops()) {
        stack.push_back(&top);
        while (!stack.empty()) {
            const DiskItemPtr &next = *stack.back();
            stack.pop_back();
            if (m_selected.contains(next->id) && m_index.holds(next)) {
                candidates.push_back(next);
                continue;
            }
            for (const DiskItemPtr &child : next->children)
                stack.push_back(&child);
        }
    }
    return candidates;
}

std::vector<DiskItemPtr> DiskSelection::candidatesFromSelection() const
{
    std::vector<DiskItemPtr> selected;
    selected.reserve(std::size_t(m_selected.size()));
    for (const QUuid &id : m_selected) {
        if (DiskItemPtr item = m_index.find(id))
            selected.push_back(std::move(item));
    }
    // Whatever lies in a selected record's subtree is below it, and its path
    // below that record's path, without a look at any path: each record is
    // marked once, however many selected records lie above it.
    QSet<const DiskItem *> below;
    below.reserve(qsizetype(selected.size()));
    std::vector<const DiskItem *> stack;
    for (const DiskItemPtr &item : selected) {
        for (const DiskItemPtr &child : item->children)
            stack.push_back(child.get());
        while (!stack.empty()) {
            const DiskItem *next = stack.back();
            stack.pop_back();
            if (below.contains(next))
                continue;
            below.insert(next);
            for (const DiskItemPtr &child : next->children)
                stack.push_back(child.get());
        }
    }
    // The rest may still lie below one another by path alone (a folder listed
    // afresh is another record of the same path). A selected item above any
    // of them is one of them or lies in the subtree of one, so their own
    // paths are all a lookup by path needs.
    std::vector<DiskItemPtr> candidates;
    for (DiskItemPtr &item : selected) {
        if (!below.contains(item.get()))
            candidates.push_back(std::move(item));
    }
    return candidates;
}

bool DiskSelection::hasSelectedParent(const DiskItem &item) const
{
    refresh();
    return m_topMost->liesAbove(item.path);
}

const std::vector<DiskItemPtr> &DiskSelection::topMostSelected() const
{
    refresh();
    return m_topMost->items();
}

qint64 DiskSelection::totalSelectedSize() const
{
    refresh();
    return m_topMost->total();
}
