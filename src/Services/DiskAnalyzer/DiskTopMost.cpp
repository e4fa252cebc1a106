#include "Services/DiskAnalyzer/DiskTopMost.h"

#include <algorithm>

DiskTopMost DiskTopMost::of(std::vector<DiskItemPtr> candidates)
{
    DiskTopMost out;
    // Sized once: growing a hash of paths rehashes every path again.
    out.m_paths.reserve(qsizetype(candidates.size()));
    // A path met before is a folder indexed under another id: it counts once.
    std::vector<bool> repeated(candidates.size(), false);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const qsizetype before = out.m_paths.size();
        out.m_paths.insert(candidates[i]->path);
        repeated[i] = out.m_paths.size() == before;
    }
    // Whether a path lies below another depends only on its part before the
    // last "/", so siblings (met one after another) share one answer.
    QByteArrayView lastParent;
    bool lastAnswer = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (repeated[i])
            continue;
        const QByteArray &path = candidates[i]->path;
        const qsizetype slash = path.lastIndexOf('/');
        const qsizetype length = slash == 0 ? 1 : slash;
        if (slash >= 0 && length < path.size()) {
            const QByteArrayView parent(path.constData(), length);
            if (lastParent.isNull() || parent != lastParent) {
                lastParent = parent;
                lastAnswer = out.liesAbove(path);
            }
            if (lastAnswer)
                continue;
        }
        out.m_total += candidates[i]->size;
        out.m_items.push_back(std::move(candidates[i]));
    }
    // Put in path order only when the list itself is read (a deletion): the
    // total, read on every change, does not need it.
    out.m_inOrder = out.m_items.size() < 2;
    return out;
}

const std::vector<DiskItemPtr> &DiskTopMost::items() const
{
    if (!m_inOrder) {
        std::sort(m_items.begin(), m_items.end(),
                  [](const DiskItemPtr &a, const DiskItemPtr &b) { return a->path < b->path; });
        m_inOrder = true;
    }
    return m_items;
}

bool DiskTopMost::liesAbove(const QByteArray &path) const
{
    if (m_paths.isEmpty())
        return false;
    // Each leading part that ends before a "/", looked up without copying.
    for (qsizetype slash = path.lastIndexOf('/'); slash >= 0; slash = path.lastIndexOf('/', slash - 1)) {
        const qsizetype length = slash == 0 ? 1 : slash; // "/" itself for the first
        if (length >= path.size())
            break;
        if (m_paths.contains(QByteArray::fromRawData(path.constData(), length)))
            return true;
        if (slash == 0)
            break;
    }
    return false;
}
