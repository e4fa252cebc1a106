#include "Services/DiskAnalyzer/DiskItemIndex.h"

void DiskItemIndex::flattenAllItems(const std::vector<DiskItemPtr> &rootItems)
{
    clear();
    flattenItems(rootItems);
}

void DiskItemIndex::flattenItem(const DiskItemPtr &item)
{
    // A record indexed already came with its whole subtree (records never
    // change): the opened level of the tree's own records adds nothing.
    if (!item || m_items.value(item->id) == item)
        return;
    ++m_generation;
    m_tops.push_back(item);
    // Without recursion: trees can be thousands of folders deep.
    std::vector<const DiskItemPtr *> stack{&item};
    while (!stack.empty()) {
        const DiskItemPtr &next = *stack.back();
        stack.pop_back();
        m_items.insert(next->id, next);
        m_ids.insert(next->id);
        for (auto it = next->children.rbegin(); it != next->children.rend(); ++it)
            stack.push_back(&*it);
    }
}

void DiskItemIndex::flattenItems(const std::vector<DiskItemPtr> &items)
{
    for (const DiskItemPtr &item : items)
        flattenItem(item);
}

void DiskItemIndex::clear()
{
    ++m_generation;
    m_items.clear();
    m_ids.clear();
    m_tops.clear();
}

void DiskItemIndex::replaceWith(DiskItemIndex &&built)
{
    const bool worked = built.m_topMost && built.m_topMostGeneration == built.m_generation;
    ++m_generation;
    m_items = std::move(built.m_items);
    m_ids = std::move(built.m_ids);
    m_tops = std::move(built.m_tops);
    m_topMost = worked ? std::move(built.m_topMost) : nullptr;
    m_topMostGeneration = worked ? m_generation : ~0ull;
    built.clear();
    built.m_topMost.reset();
}

std::shared_ptr<const DiskTopMost> DiskItemIndex::topMost() const
{
    if (!m_topMost || m_topMostGeneration != m_generation) {
        // An item below a top lies below that top's path too, so the tops
        // are the only candidates (a top given twice repeats its path).
        m_topMost = std::make_shared<const DiskTopMost>(DiskTopMost::of(m_tops));
        m_topMostGeneration = m_generation;
    }
    return m_topMost;
}
