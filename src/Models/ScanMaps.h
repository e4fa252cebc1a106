#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

// The three maps of one folder-size walk as plain hashes keyed by absolute
// folder path (bytes; no trailing "/", "/" for the root of the disk). A
// ScanResult holds the same facts as a folder tree without repeating the
// paths; this form is what tests and fakes write and compare
// (ScanResult::fromMaps, ScanResult::maps).
struct ScanMaps
{
    // Logical bytes of the counted files at any depth below the folder; no
    // entry for a folder below which no file was counted.
    QHash<QByteArray, qint64> dirSizes;
    // The folder's direct sub-folders in the order the walk met them (each
    // folder's listing order); no entry for a folder without sub-folders.
    QHash<QByteArray, QList<QByteArray>> dirChildren;
    // Counted files at any depth below the folder; an entry for every
    // sub-folder met (0 when none), and for the root once a file is counted.
    QHash<QByteArray, qint64> dirFileCounts;

    bool operator==(const ScanMaps &other) const = default;
    bool isEmpty() const { return dirSizes.isEmpty() && dirChildren.isEmpty() && dirFileCounts.isEmpty(); }
};
