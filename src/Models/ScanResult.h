#pragma once

#include "Models/ScanMaps.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// What one folder-size walk found: the folders met, as a tree in the order
// the walk met them, each with the bytes and the count of the files counted
// at any depth below it. It answers the three maps of the walk by path
// (dirSize, dirFileCount, dirChildren; ScanMaps for the map form), but keeps
// each folder's name once instead of its whole path three times, so a walk
// of a million files stays small and hands over without hashing anything.
//
// Built once (by the walk, or fromMaps) and then only read, from any thread.
class ScanResult
{
public:
    // One folder. Written only by whoever builds the result; read-only after.
    struct Folder
    {
        Folder *parent = nullptr;      // null for a top folder
        Folder *firstChild = nullptr;  // its sub-folders, in the order met
        Folder *nextSibling = nullptr;
        const char *nameData = nullptr; // a top folder's name is its whole path
        quint32 nameSize = 0;
        quint32 number = 0;             // 0 .. folderCount() - 1, one per folder
        qint64 size = 0;                // the dirSizes value (0 without an entry)
        qint64 fileCount = 0;           // the dirFileCounts value (0 without an entry)
        bool hasSize = false;           // whether dirSizes has an entry
        bool hasFileCount = false;      // whether dirFileCounts has an entry
        bool dropped = false;           // the walk's own mark: not part of the result

        std::string_view name() const { return {nameData, nameSize}; }
    };

    // Where one writer makes folders. Records and names never move, and live
    // as long as the result that takes the arena over. One thread at a time.
    class Arena
    {
    public:
        Arena() = default;
        Arena(Arena &&) noexcept = default;
        Arena &operator=(Arena &&) noexcept = default;

        // A new folder named `name` (copied), with no parent or children
        // linked yet: the caller links it. Never fails short of memory.
        Folder *make(Folder *parent, std::string_view name);

    private:
        static constexpr std::size_t kBlock = 1024;
        static constexpr std::size_t kChunk = 64 * 1024;
        std::vector<std::unique_ptr<Folder[]>> m_blocks;
        std::size_t m_blockUsed = kBlock;
        std::vector<std::unique_ptr<char[]>> m_chunks;
        char *m_cursor = nullptr; // the free part of the current chunk
        std::size_t m_chunkLeft = 0;
    };

    // No walk: every lookup finds nothing.
    ScanResult() = default;
    // Takes over the folders of `arenas`. `tops` are the folders without a
    // parent (a walk has one: its root); the folders reachable from them are
    // numbered 0 .. folderCount - 1 by the builder.
    ScanResult(std::vector<Arena> arenas, std::vector<const Folder *> tops, quint32 folderCount);
    ScanResult(ScanResult &&) noexcept = default;
    ScanResult &operator=(ScanResult &&) noexcept = default;

    // The same maps as a result (each path's entries, each listed child in
    // its order). A child path that is not directly below the folder that
    // lists it is left out; a path listed under several folders stays under
    // the first. Any thread.
    static ScanResult fromMaps(const ScanMaps &maps);
    // The three maps of this result. Any thread; costs a path per folder.
    ScanMaps maps() const;

    // True when every map is empty.
    bool isEmpty() const;
    const std::vector<const Folder *> &tops() const { return m_tops; }
    quint32 folderCount() const { return m_folderCount; }

    // The folder at `path` (exact bytes: a trailing "/" or an empty component
    // finds nothing), or null. Walks down from the top folder that leads to
    // it, comparing names; never touches the disk.
    const Folder *find(const QByteArray &path) const;
    // The folder's whole path.
    static QByteArray pathOf(const Folder &folder);
    // The path of `name` inside the folder at `folderPath` ("/" + name under
    // the root of the disk).
    static QByteArray childPath(const QByteArray &folderPath, std::string_view name);

    // The three maps, read by path: nullopt / empty where the map has no
    // entry.
    std::optional<qint64> dirSize(const QByteArray &path) const;
    std::optional<qint64> dirFileCount(const QByteArray &path) const;
    QList<QByteArray> dirChildren(const QByteArray &path) const;

private:
    std::vector<Arena> m_arenas;
    std::vector<const Folder *> m_tops;
    quint32 m_folderCount = 0;
};
