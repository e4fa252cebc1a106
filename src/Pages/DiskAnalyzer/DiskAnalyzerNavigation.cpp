/*
 * Computes the Disk Analyzer's next breadcrumb path without changing the one it holds. opening,
 * cutTo and relisted each return a new vector that the caller passes to set(). names, shown and
 * shownFolder read the current path. Each step copies a vector of shared pointers, so every entry
 * except a newly built one is shared with the old path.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerNavigation.h"

#include <memory>

QStringList DiskAnalyzerNavigation::names() const
{
    QStringList out;
    for (const DiskItemPtr &item : m_path)
        out.append(item->name);
    return out;
}

const std::vector<DiskItemPtr> &DiskAnalyzerNavigation::shown(const std::vector<DiskItemPtr> &topLevel) const
{
    return m_path.empty() ? topLevel : m_path.back()->children;
}

QByteArray DiskAnalyzerNavigation::shownFolder(const QByteArray &root) const
{
    return m_path.empty() ? root : m_path.back()->path;
}

std::vector<DiskItemPtr> DiskAnalyzerNavigation::opening(const DiskItem &folder,
                                                         std::vector<DiskItemPtr> children) const
{
    std::vector<DiskItemPtr> opened = m_path;
    // A new item is built from the folder's path, size and file count plus the given children, so
    // the `folder` record passed in is never stored in the path.
    opened.push_back(
        std::make_shared<const DiskItem>(folder.path, folder.size, true, folder.fileCount, std::move(children)));
    return opened;
}

std::optional<std::vector<DiskItemPtr>> DiskAnalyzerNavigation::cutTo(int depth) const
{
    if (depth < 0 || std::size_t(depth) >= m_path.size())
        return std::nullopt;
    // Example: with three opened folders, depth 1 keeps only the first, depth 0 returns an empty
    // path (back to the top level), and depth 3 gives nullopt.
    return std::vector<DiskItemPtr>(m_path.begin(), m_path.begin() + depth);
}

std::vector<DiskItemPtr> DiskAnalyzerNavigation::relisted(std::vector<DiskItemPtr> children) const
{
    // back() is called unchecked, which is why the path must not be empty. The copy is mutable so
    // its children and flags can be replaced before it goes into the path.
    auto rebuilt = std::make_shared<DiskItem>(*m_path.back()); // same id, path, name and size
    rebuilt->children = std::move(children);
    rebuilt->isDirectory = true;
    rebuilt->isSizeLoaded = true;
    std::vector<DiskItemPtr> opened = m_path;
    opened.back() = std::move(rebuilt);
    return opened;
}
