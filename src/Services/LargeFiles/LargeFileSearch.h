#pragma once

#include "Models/FoundFile.h"
#include "Platform/HomeFolders.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <optional>

// The Large Files search: runs the system's find over the home's main folders
// and "/Applications" for regular files above a size, with live progress, then
// reads each hit's attributes and sorts the records by size.
//
// What LargeFileExclusions drops is never listed, and find never walks it: a
// start folder below a hidden one ("~/.local/share") is left out, and hidden,
// node_modules and Library cache folders below a start point are pruned. The
// patterns are tested again on the few paths find prints.
//
// find is started with an argument vector (never through a shell), its
// standard input and error on the null device. Paths are bytes from find to
// lstat; a path that is not valid UTF-8 is dropped, never decoded lossily.
// Nothing here writes to the filesystem.
class LargeFileSearch
{
public:
    // What the search reads of the machine. Unset members take the real ones.
    struct Environment
    {
        // The home and XDG variables the folders resolve with; an empty home
        // means HomeFolders::Environment::system().
        HomeFolders::Environment home;
        // The find executable; a path where nothing can be started gives an
        // outcome with an error.
        QString findProgram = QStringLiteral("/usr/bin/find");
        // The last start folder, literal (it lies outside the home).
        QString applicationsFolder = QStringLiteral("/Applications");
        // Milliseconds on a monotonic clock, for the report intervals.
        std::function<qint64()> clock;
        // The pause between two reads of find's output. Unset: a wait of that
        // long that ends early when find ends.
        std::function<void(int ms)> pause;
        // The moment of the search, for a file without a modification date.
        std::function<QDateTime()> now;
    };

    // `count` is the number of paths find printed so far in the live phase,
    // and P + i (paths printed plus the index of the file being read) in the
    // attribute phase. `text` is a full path in the live phase (empty when it
    // is not valid UTF-8) and a file name in the attribute phase.
    using Progress = std::function<void(const QString &text, qint64 count)>;

    // What one search gives.
    struct Outcome
    {
        // Largest first; empty when the search found nothing, could not run
        // or was cancelled.
        QList<FoundFile> files;
        // Why the search could not run (find could not be started); empty when
        // it ran, whatever it found, and when it was cancelled.
        QString error;

        bool ran() const { return error.isEmpty(); }
    };

    // Pause between two reads of find's output.
    static constexpr int kPauseMs = 50;
    // Interval a report of the attribute phase must exceed.
    static constexpr qint64 kAttributeReportIntervalMs = 150;
    static constexpr qint64 kMebibyte = 1'048'576;

    // A search of this machine's folders with the real find.
    LargeFileSearch();
    explicit LargeFileSearch(Environment environment);

    // Runs one search for files larger than `minBytes` (find's "-size +NM"
    // with N = minBytes / 1 MiB, then minBytes itself at the attribute
    // read) and returns the records, largest first; files of equal size keep
    // find's order. Blocks the calling thread until find has ended and the
    // list is built; calls `onProgress` on this thread, at most every 200 ms
    // while find runs and every 150 ms after. Paths the exclusions drop and
    // paths inside the home trash or a topdir trash are never listed.
    // An outcome with an error and no files when find cannot be started. No
    // files and no error when no folder is left to search (find is then not
    // started at all), or when `cancel` is set: find is then killed within
    // about 100 ms. Never called on the main thread (it blocks).
    Outcome run(qint64 minBytes, const Progress &onProgress = {}, const std::atomic<bool> *cancel = nullptr) const;

    // The eight folders of a search, resolved: "~/Documents", "~/Downloads",
    // "~/Desktop", "~/Movies", "~/Music", "~/Pictures",
    // "~/Library/Application Support" through `folders`, then
    // `applicationsFolder`. A user folder switched off is left out. Never
    // touches the filesystem. Any thread.
    static QStringList scanDirectories(const HomeFolders &folders, const QString &applicationsFolder);

    // The folders of `directories` that hold something to search, in their
    // order: only absolute paths where something exists (links followed to
    // decide); a link to a folder replaced by its real target; then every
    // folder equal to or inside an earlier one dropped. Reads the filesystem
    // (lstat, stat, realpath); never writes. Any thread.
    static QStringList startFolders(const QStringList &directories);

    // The start points find walks: `startFolders` less those below which the
    // exclusions drop everything. Pure.
    static QStringList walkedFolders(const QStringList &startFolders);

    // find's arguments: the folders; what not to enter nor print
    // (LargeFileExclusions::pruneExpression with `alsoPrune`), "-prune";
    // "-o"; "-type" "f", "-size" "+NM", "-print0".
    // find prints exactly the regular files above the size that the eleven
    // patterns let through, in the order a walk of everything would. Pure.
    static QStringList arguments(qint64 minBytes, const QStringList &folders, const QStringList &alsoPrune = {});

    // The paths among `trashes` that find must be told to prune: those inside
    // (or equal to) one of `folders` whose entries the exclusions would not
    // already drop. Pure.
    static QStringList trashesToPrune(const QStringList &trashes, const QStringList &folders);

    // The record for one path find printed (its bytes, `text` their strict
    // UTF-8 decoding): lstat (never following a link) must succeed and give
    // at least `minBytes`; the date is the modification time, `now` when the
    // file has none. nullopt otherwise. Any thread.
    static std::optional<FoundFile> makeRecord(const QByteArray &bytes, const QString &text, qint64 minBytes,
                                               const std::function<QDateTime()> &now);

private:
    Environment m_env;
};
