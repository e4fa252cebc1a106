#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

// What one folder-size walk found, keyed by absolute folder path as bytes
// (no trailing "/", "/" for the root of the disk), built once by the walk
// and then only read.
struct ScanResult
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

    bool operator==(const ScanResult &other) const = default;
    bool isEmpty() const { return dirSizes.isEmpty() && dirChildren.isEmpty() && dirFileCounts.isEmpty(); }
};
