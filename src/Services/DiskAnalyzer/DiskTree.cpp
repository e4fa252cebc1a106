#include "Services/DiskAnalyzer/DiskTree.h"

#include <algorithm>

#include <sys/stat.h>

namespace {

bool isHiddenPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return path.size() > slash + 1 && path[slash + 1] == '.';
}

struct Builder
{
    const ScanResult &result;
    const DiskTree::Probe &probe;
    QHash<QByteArray, DiskItemPtr> *byPath = nullptr;

    DiskItemPtr one(const QByteArray &path, const PathProbe &now) const
    {
        if (now.kind == PathProbe::Kind::Folder) {
            auto item = std::make_shared<DiskItem>(path, result.dirSizes.value(path, 0), true,
                                                   result.dirFileCounts.value(path, 0), list(path));
            if (byPath)
                byPath->insert(path, item);
            return item;
        }
        const auto cached = result.dirSizes.constFind(path);
        const qint64 size = cached != result.dirSizes.cend() ? *cached : now.size;
        return std::make_shared<DiskItem>(path, size, false, 1);
    }

    std::vector<DiskItemPtr> list(const QByteArray &parentPath) const
    {
        std::vector<DiskItemPtr> items;
        const auto children = result.dirChildren.constFind(parentPath);
        if (children == result.dirChildren.cend())
            return items;
        items.reserve(std::size_t(children->size()));
        for (const QByteArray &path : *children) {
            if (isHiddenPath(path))
                continue;
            const PathProbe now = probe(path);
            if (now.kind == PathProbe::Kind::Missing)
                continue;
            items.push_back(one(path, now));
        }
        std::stable_sort(items.begin(), items.end(),
                         [](const DiskItemPtr &a, const DiskItemPtr &b) { return a->size > b->size; });
        return items;
    }
};

} // namespace

PathProbe DiskTree::probePath(const QByteArray &path)
{
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0)
        return {};
    if (S_ISDIR(st.st_mode))
        return {PathProbe::Kind::Folder, 0};
    return {PathProbe::Kind::Other, qint64(st.st_size)};
}

std::vector<DiskItemPtr> DiskTree::buildItemsFromCache(const QByteArray &parentPath, const ScanResult &result,
                                                       const Probe &probe)
{
    const Probe &used = probe ? probe : Probe(&DiskTree::probePath);
    return Builder{result, used}.list(parentPath);
}

DiskTree::DiskTree(std::shared_ptr<const ScanResult> result, QByteArray rootPath, Probe probe)
    : m_result(std::move(result)),
      m_rootPath(std::move(rootPath)),
      m_probe(probe ? std::move(probe) : Probe(&DiskTree::probePath))
{
    if (!m_result)
        return;
    m_byPath.reserve(m_result->dirFileCounts.size());
    m_rootItems = Builder{*m_result, m_probe, &m_byPath}.list(m_rootPath);
}

std::vector<DiskItemPtr> DiskTree::current(const std::vector<DiskItemPtr> &items) const
{
    std::vector<DiskItemPtr> out;
    out.reserve(items.size());
    const Builder fresh{*m_result, m_probe};
    for (const DiskItemPtr &item : items) {
        const PathProbe now = m_probe(item->path);
        if (now.kind == PathProbe::Kind::Missing)
            continue;
        if ((now.kind == PathProbe::Kind::Folder) == item->isDirectory)
            out.push_back(item);
        else
            out.push_back(fresh.one(item->path, now));
    }
    return out;
}

std::vector<DiskItemPtr> DiskTree::loadChildren(const QByteArray &path) const
{
    if (!m_result)
        return {};
    if (path == m_rootPath)
        return current(m_rootItems);
    if (const DiskItemPtr record = m_byPath.value(path))
        return current(record->children);
    return buildItemsFromCache(path, *m_result, m_probe);
}
