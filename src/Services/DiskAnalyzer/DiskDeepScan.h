#pragma once

#include "Models/ScanResult.h"
#include "Platform/TreeWalker.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <functional>

// The Disk Analyzer's folder-size walk: one pass over everything below a
// folder, leaving out hidden entries and the DiskScanRules skip sets, into
// a ScanResult (the folders met as a tree, answering the walk's three maps).
//
// What counts: every entry that is not hidden, not skipped and could be
// examined (lstat, links never followed) is a folder or a file; a file is
// anything that is not a folder (a link, a device, a socket alike) and weighs
// its logical size (st_size). Sizes and counts go to every folder from the
// file's own up to the root. A folder that cannot be opened is still listed,
// with nothing below it. A pseudo file system (TreeWalker::isPseudoFilesystem)
// is neither entered nor listed; other real file systems mounted below the
// root are entered (the map of a disk includes what is mounted in it).
//
// The walk runs folders in parallel on threads of its own (each folder opened
// with openat relative to its parent, never following a link), each building
// its own folders; the maps are the same as the single pass gives: each
// folder's sub-folders in its listing order, the same sizes and counts. The
// totals are summed in one pass over the folders at the end, and no path is
// spelled out but for progress posts and a device seam that asks for one.
class DiskDeepScan
{
public:
    static constexpr qint64 kProgressEvery = 2000;

    struct Options
    {
        // Read for `cancel` (checked before every entry), `mountOf` and
        // `filesystemOf` (the seams for a mount and its kind); the rest is
        // the walk's own.
        TreeWalker::Policy policy;
        // Folders walked at once. 0: one per processor this thread may run
        // on; 1: the single pass, on the calling thread.
        int threads = 0;
        // The running count of counted files, shared with whoever reports
        // progress (read it at any time, from any thread). Null: the walk
        // keeps its own. Must outlive the walk; not reset by the walk.
        std::atomic<qint64> *counter = nullptr;
        // Called once for every multiple of kProgressEvery that the count
        // passes, with the count right after it passed (it may be beyond the
        // multiple) and the folder whose files were being counted. Runs on a
        // walking thread, possibly on several at once: post from it, do
        // little in it.
        std::function<void(qint64 files, const QByteArray &folder)> progress;
    };

    struct Outcome
    {
        ScanResult result;
        qint64 files = 0;       // counted by this walk
        bool cancelled = false; // the cancel flag was seen: `result` is partial
    };

    // Walks the folder at `rootPath` (bytes; a trailing "/" is dropped from
    // the keys, "/" stays "/"). A link as the root is followed (a scan target
    // may be one); nothing below it is. A root that is missing, not a folder,
    // unreadable or on a pseudo file system gives empty maps. Blocks until the
    // walk ends; any thread but the main one for real trees; never writes.
    static Outcome performDeepScan(const QByteArray &rootPath, const Options &options);
};
