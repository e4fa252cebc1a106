#pragma once

#include "Models/DiskItem.h"
#include "Models/ScanResult.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

// What is at a path now, links not followed.
struct PathProbe
{
    enum class Kind { Missing, Folder, Other };
    Kind kind = Kind::Missing;
    qint64 size = 0; // st_size of a non-folder; 0 otherwise
};

// The folder tree of one scan, built from its ScanResult once and then only
// read. Every folder's record is made once and shared: the top-level list,
// each opened level and the flat index hold the same records (same ids), so
// a selection made on one level shows on every other.
class DiskTree
{
public:
    using Probe = std::function<PathProbe(const QByteArray &path)>;

    // lstat of `path`: Missing when it is gone (or cannot be examined),
    // Folder for a real folder (a link to one is Other), Other with st_size
    // otherwise. Any thread.
    static PathProbe probePath(const QByteArray &path);

    // Fresh records for the sub-folders that `result` lists under
    // `parentPath`, each with its whole subtree, largest first (a stable sort:
    // equal sizes keep the walk's order). Skipped: names beginning with ".",
    // and paths `probe` finds missing. A cached folder that is no longer one
    // becomes a non-folder record (its cached size, else the probed size; a
    // file count of 1; no children). An unknown parent gives an empty list;
    // files directly inside the parent never become records. One probe per
    // folder; any thread; never writes. A null probe is probePath.
    static std::vector<DiskItemPtr> buildItemsFromCache(const QByteArray &parentPath, const ScanResult &result,
                                                        const Probe &probe = {});

    // No scan: rootItems() and loadChildren() are empty.
    DiskTree() = default;
    // Builds the whole tree below `rootPath` from `result` (the top-level list
    // of buildItemsFromCache). Any thread (the engine's pool for big trees).
    DiskTree(std::shared_ptr<const ScanResult> result, QByteArray rootPath, Probe probe = {});

    bool hasScan() const { return m_result != nullptr; }
    const QByteArray &rootPath() const { return m_rootPath; }
    const std::shared_ptr<const ScanResult> &scanResult() const { return m_result; }
    // The scanned folder's sub-folders, largest first.
    const std::vector<DiskItemPtr> &rootItems() const { return m_rootItems; }
    // This tree's record for a folder path, or null. Walks the cache's
    // folders down from the root; never touches the disk.
    DiskItemPtr find(const QByteArray &path) const;

    // The current list of the folder at `path`: the tree's own records of its
    // sub-folders (so ids and selection carry over), without those that no
    // longer exist; a record whose entry is no longer of its kind is replaced
    // by a fresh one. A folder the tree has no record of is built fresh from
    // the cache. Empty without a scan. One probe per listed folder; any
    // thread; never writes.
    std::vector<DiskItemPtr> loadChildren(const QByteArray &path) const;

private:
    std::vector<DiskItemPtr> current(const std::vector<DiskItemPtr> &items) const;

    std::shared_ptr<const ScanResult> m_result;
    QByteArray m_rootPath;
    Probe m_probe;
    std::vector<DiskItemPtr> m_rootItems;
    // The record built for each cached folder, by its number; null where
    // none was (hidden, vanished, or the root itself).
    std::vector<DiskItemPtr> m_byNumber;
};
