/*
 * Turns a ScanResult's folder tree into DiskItem records, checking each path against the disk as
 * it goes. ItemBuilder lists a cached folder's children, drops hidden names and paths the probe
 * reports missing, and sorts them largest first. The constructor builds the whole tree below the
 * root once and keeps each folder's record by its number, so find answers a path through the
 * ScanResult. loadChildren then re-probes an existing level, keeping records whose kind still
 * matches and rebuilding the rest, and falls back to a fresh build for a folder that has no
 * record.
 */
#include "Services/DiskAnalyzer/DiskTree.h"

#include <algorithm>

#include <sys/stat.h>

namespace {

using Folder = ScanResult::Folder;

struct ItemBuilder
{
    const DiskTree::Probe &probe;
    std::vector<DiskItemPtr> *byNumber = nullptr;

    // A folder takes its size and count from the cache (0 where the walk had none) and has its
    // children listed recursively. Anything else is a single file, and its cached size is
    // preferred over the probed one.
    DiskItemPtr one(const QByteArray &path, const Folder &cached, const PathProbe &now) const
    {
        if (now.kind == PathProbe::Kind::Folder) {
            auto item = std::make_shared<DiskItem>(path, cached.hasSize ? cached.size : 0, true,
                                                   cached.hasFileCount ? cached.fileCount : 0, list(path, &cached));
            // Only the constructor's builder fills byNumber, which is sized to folderCount, so
            // cached.number must lie below that count.
            if (byNumber)
                (*byNumber)[cached.number] = item;
            return item;
        }
        return std::make_shared<DiskItem>(path, cached.hasSize ? cached.size : now.size, false, 1);
    }

    std::vector<DiskItemPtr> list(const QByteArray &parentPath, const Folder *parent) const
    {
        std::vector<DiskItemPtr> items;
        if (!parent)
            return items;
        std::size_t count = 0;
        for (const Folder *c = parent->firstChild; c; c = c->nextSibling)
            ++count;
        items.reserve(count);
        for (const Folder *c = parent->firstChild; c; c = c->nextSibling) {
            if (c->name().starts_with('.'))
                continue;
            const QByteArray path = ScanResult::childPath(parentPath, c->name());
            const PathProbe now = probe(path);
            if (now.kind == PathProbe::Kind::Missing)
                continue;
            items.push_back(one(path, *c, now));
        }
        // The sort is stable, so items of equal size keep the walk's listing order.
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
    return ItemBuilder{used}.list(parentPath, result.find(parentPath));
}

DiskTree::DiskTree(std::shared_ptr<const ScanResult> result, QByteArray rootPath, Probe probe)
    : m_result(std::move(result)),
      m_rootPath(std::move(rootPath)),
      m_probe(probe ? std::move(probe) : Probe(&DiskTree::probePath))
{
    if (!m_result)
        return;
    m_byNumber.resize(m_result->folderCount());
    m_rootItems = ItemBuilder{m_probe, &m_byNumber}.list(m_rootPath, m_result->find(m_rootPath));
}

std::vector<DiskItemPtr> DiskTree::current(const std::vector<DiskItemPtr> &items) const
{
    std::vector<DiskItemPtr> out;
    out.reserve(items.size());
    const ItemBuilder fresh{m_probe};
    for (const DiskItemPtr &item : items) {
        const PathProbe now = m_probe(item->path);
        if (now.kind == PathProbe::Kind::Missing)
            continue;
        // When the kind is unchanged, the old record is kept as it is, size included. When the
        // kind has changed, the item is rebuilt from the cache, or, with no cached folder, becomes
        // a one-file item of the probed size.
        if ((now.kind == PathProbe::Kind::Folder) == item->isDirectory)
            out.push_back(item);
        else if (const Folder *cached = m_result->find(item->path))
            out.push_back(fresh.one(item->path, *cached, now));
        else
            out.push_back(std::make_shared<DiskItem>(item->path, now.size, false, 1));
    }
    return out;
}

DiskItemPtr DiskTree::find(const QByteArray &path) const
{
    const Folder *folder = m_result ? m_result->find(path) : nullptr;
    return folder ? m_byNumber[folder->number] : nullptr;
}

std::vector<DiskItemPtr> DiskTree::loadChildren(const QByteArray &path) const
{
    if (!m_result)
        return {};
    if (path == m_rootPath)
        return current(m_rootItems);
    if (const DiskItemPtr record = find(path))
        return current(record->children);
    return buildItemsFromCache(path, *m_result, m_probe);
}
