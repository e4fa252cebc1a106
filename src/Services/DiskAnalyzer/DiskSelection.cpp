#include "Services/DiskAnalyzer/DiskSelection.h"

#include <algorithm>

DiskSelection::DiskSelection(const DiskItemIndex &index)
    : m_index(index)
{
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
    m_selected.clear();
    m_selected.reserve(m_index.size());
    for (auto it = m_index.items().cbegin(); it != m_index.items().cend(); ++it)
        m_selected.insert(it.key());
    ++m_generation;
}

void DiskSelection::deselectAll()
{
    m_selected.clear();
    ++m_generation;
}

bool DiskSelection::hasSelectedAncestor(const QByteArray &path) const
{
    // Each leading part that ends before a "/", looked up without copying.
    for (qsizetype slash = path.lastIndexOf('/'); slash >= 0; slash = path.lastIndexOf('/', slash - 1)) {
        const qsizetype length = slash == 0 ? 1 : slash; // "/" itself for the first
        if (length >= path.size())
            break;
        if (m_selectedPaths.contains(QByteArray::fromRawData(path.constData(), length)))
            return true;
        if (slash == 0)
            break;
    }
    return false;
}

void DiskSelection::refresh() const
{
    if (m_seenSelection == m_generation && m_seenIndex == m_index.generation())
        return;
    m_seenSelection = m_generation;
    m_seenIndex = m_index.generation();
    m_selectedPaths.clear();
    m_topMost.clear();
    m_total = 0;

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
    // Sized once: growing a hash of paths rehashes every path again (on
    // "Select All" that was a third of the work).
    m_selectedPaths.reserve(qsizetype(candidates.size()));
    for (const DiskItemPtr &item : candidates)
        m_selectedPaths.insert(item->path);
    QSet<QByteArray> taken; // a folder indexed under several ids counts once
    taken.reserve(qsizetype(candidates.size()));
    for (DiskItemPtr &item : candidates) {
        if (hasSelectedAncestor(item->path) || taken.contains(item->path))
            continue;
        taken.insert(item->path);
        m_total += item->size;
        m_topMost.push_back(std::move(item));
    }
    // Put in path order only when the list itself is read (a deletion): the
    // total, read on every change, does not need it.
    m_topMostInOrder = false;
}

bool DiskSelection::hasSelectedParent(const DiskItem &item) const
{
    refresh();
    return hasSelectedAncestor(item.path);
}

const std::vector<DiskItemPtr> &DiskSelection::topMostSelected() const
{
    refresh();
    if (!m_topMostInOrder) {
        std::sort(m_topMost.begin(), m_topMost.end(),
                  [](const DiskItemPtr &a, const DiskItemPtr &b) { return a->path < b->path; });
        m_topMostInOrder = true;
    }
    return m_topMost;
}

qint64 DiskSelection::totalSelectedSize() const
{
    refresh();
    return m_total;
}
