#pragma once

#include "Models/DiskItem.h"

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <vector>

// The folders the Disk Analyzer's results have opened, top-most first: each
// one a copy of the tree's folder (an id of its own, its path, name and size)
// holding the tree's own records of its sub-folders as children, so their
// ids and selection carry over.
//
// A plain value: it emits nothing (the view model that holds it announces
// each change) and never looks at the disk. The pieces below compute the next
// path; set() takes it. Any thread, one at a time.
class DiskAnalyzerNavigation
{
public:
    const std::vector<DiskItemPtr> &path() const { return m_path; }
    bool isEmpty() const { return m_path.empty(); }
    void set(std::vector<DiskItemPtr> path) { m_path = std::move(path); }

    // The opened folders' names, top-most first.
    QStringList names() const;
    // The last opened folder's children; `topLevel` when none is open.
    const std::vector<DiskItemPtr> &shown(const std::vector<DiskItemPtr> &topLevel) const;
    // The folder the shown list lists: the last opened one's path, else `root`.
    QByteArray shownFolder(const QByteArray &root) const;

    // The path after opening `folder` with its current `children`.
    std::vector<DiskItemPtr> opening(const DiskItem &folder, std::vector<DiskItemPtr> children) const;
    // The first `depth` opened folders; nullopt for a depth below 0 or at or
    // beyond the path's length (nothing would change).
    std::optional<std::vector<DiskItemPtr>> cutTo(int depth) const;
    // The path with the last opened folder listing `children` now (same id,
    // path, name and size). Only for a path that is not empty.
    std::vector<DiskItemPtr> relisted(std::vector<DiskItemPtr> children) const;

private:
    std::vector<DiskItemPtr> m_path;
};
