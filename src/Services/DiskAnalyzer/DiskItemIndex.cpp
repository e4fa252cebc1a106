#include "Services/DiskAnalyzer/DiskItemIndex.h"

void DiskItemIndex::flattenAllItems(const std::vector<DiskItemPtr> &rootItems)
{
    clear();
    flattenItems(rootItems);
}

void DiskItemIndex::flattenItem(const DiskItemPtr &item)
{
    if (!item)
        return;
    ++m_generation;
    // Without recursion: trees can be thousands of folders deep.
    std::vector<const DiskItemPtr *> stack{&item};
    while (!stack.empty()) {
        const DiskItemPtr &next = *stack.back();
        stack.pop_back();
        m_items.insert(next->id, next);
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
}

void DiskItemIndex::replaceWith(DiskItemIndex &&built)
{
    ++m_generation;
    m_items = std::move(built.m_items);
    built.m_items.clear();
}
