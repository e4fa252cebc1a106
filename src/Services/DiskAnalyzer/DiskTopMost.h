#pragma once

#include "Models/DiskItem.h"

#include <QByteArray>
#include <QSet>

#include <vector>

// The top-most of a group of records: those that no other record of the group
// lies above by path (compared at a "/"), one per path, with their byte total.
// What deleting a selection moves and what its total counts. Built once, then
// only read; any thread, one at a time (the list is put in path order on its
// first read).
class DiskTopMost
{
public:
    // Nothing: no items, a total of 0.
    DiskTopMost() = default;
    // Of `candidates` (none null): a record whose path lies below another
    // candidate's path is left out, and of the records of one path only the
    // first. Only the candidates' paths are looked at: callers pass records
    // such that every record of the group lies at or below the path of one
    // of them (those outside each other's subtrees, or an index's tops).
    // Never touches the disk.
    static DiskTopMost of(std::vector<DiskItemPtr> candidates);

    // The top-most records, in path order.
    const std::vector<DiskItemPtr> &items() const;
    // The sum of their sizes.
    qint64 total() const { return m_total; }
    // Whether a candidate's path is a leading part of `path` ending at a "/"
    // ("/a/Music" is above "/a/Music/x", not above "/a/Music Videos"); the
    // same path does not count.
    bool liesAbove(const QByteArray &path) const;

private:
    // The paths of every candidate: whatever lies above a path lies at or
    // below one of them.
    QSet<QByteArray> m_paths;
    mutable std::vector<DiskItemPtr> m_items;
    mutable bool m_inOrder = true;
    qint64 m_total = 0;
};
