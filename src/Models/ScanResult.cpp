/*
 * Builds and reads the folder tree of a size walk. Arenas hand out folder records in fixed blocks
 * and pack names into shared chunks, so pointers between folders stay valid when the arenas move
 * into a ScanResult. fromMaps first makes every path a top folder named by its whole path. It then
 * links each listed child under its parent and trims the child's name to its last component. maps
 * turns the tree back into hashes, and find matches a top's path as a prefix before descending
 * name by name.
 */
#include "Models/ScanResult.h"

#include <QHash>

#include <cstring>

namespace {

// `child` is `parent` + "/" + one non-empty name ("/" + name below "/").
std::optional<std::string_view> nameDirectlyBelow(const QByteArray &parent, const QByteArray &child)
{
    // The name starts after the parent and one slash, and for "/" that slash is the parent itself.
    // Example: parent "/a" and child "/a/b" give start 3, child[2] is '/', and the name is "b".
    // "/ab" fails the slash test, and "/a/" fails the length test because its name would be empty.
    const qsizetype start = parent == "/" ? 1 : parent.size() + 1;
    if (parent.isEmpty() || child.size() <= start || !child.startsWith(parent) || child[start - 1] != '/')
        return std::nullopt;
    const std::string_view name(child.constData() + start, std::size_t(child.size() - start));
    // A slash in the rest marks a deeper descendant, so "/a/b/c" is not directly below "/a".
    if (name.find('/') != std::string_view::npos)
        return std::nullopt;
    return name;
}

// Visits every folder reachable from `tops` together with its whole path, depth first, using an
// explicit stack instead of recursion. Siblings are pushed in list order, so they are visited in
// reverse.
template <typename Visit>
void forEachWithPath(const std::vector<const ScanResult::Folder *> &tops, Visit &&visit)
{
    struct Step
    {
        const ScanResult::Folder *folder;
        QByteArray path;
    };
    std::vector<Step> stack;
    for (const ScanResult::Folder *top : tops)
        stack.push_back({top, QByteArray(top->nameData, qsizetype(top->nameSize))});
    while (!stack.empty()) {
        Step step = std::move(stack.back());
        stack.pop_back();
        visit(*step.folder, step.path);
        for (const ScanResult::Folder *c = step.folder->firstChild; c; c = c->nextSibling)
            stack.push_back({c, ScanResult::childPath(step.path, c->name())});
    }
}

} // namespace

// Folders come from blocks of kBlock records, and m_blockUsed starts at kBlock so the first call
// allocates the first block. A name longer than kChunk/8 bytes gets its own allocation of exactly
// its size. An empty name stores no bytes and leaves nameData null.
ScanResult::Folder *ScanResult::Arena::make(Folder *parent, std::string_view name)
{
    if (m_blockUsed == kBlock) {
        m_blocks.push_back(std::make_unique<Folder[]>(kBlock));
        m_blockUsed = 0;
    }
    Folder *folder = &m_blocks.back()[m_blockUsed++];
    folder->parent = parent;
    char *stored = nullptr;
    if (name.size() > kChunk / 8) {
        // A long name (a top folder's whole path) gets a block of its own.
        m_chunks.push_back(std::make_unique<char[]>(name.size()));
        stored = m_chunks.back().get();
    } else if (!name.empty()) {
        // The unused tail of the old chunk is abandoned. Names already in it stay where they are,
        // because chunks are never reallocated.
        if (name.size() > m_chunkLeft) {
            m_chunks.push_back(std::make_unique<char[]>(kChunk));
            m_cursor = m_chunks.back().get();
            m_chunkLeft = kChunk;
        }
        stored = m_cursor;
        m_cursor += name.size();
        m_chunkLeft -= name.size();
    }
    if (!name.empty())
        std::memcpy(stored, name.data(), name.size());
    folder->nameData = stored;
    folder->nameSize = quint32(name.size());
    return folder;
}

ScanResult::ScanResult(std::vector<Arena> arenas, std::vector<const Folder *> tops, quint32 folderCount)
    : m_arenas(std::move(arenas)), m_tops(std::move(tops)), m_folderCount(folderCount)
{
}

ScanResult ScanResult::fromMaps(const ScanMaps &maps)
{
    Arena arena;
    QHash<QByteArray, Folder *> byPath;
    std::vector<Folder *> made;
    // Each distinct path gets one folder, created as a top whose name is the whole path. `made`
    // keeps the creation order so that tops can be collected afterwards.
    auto folderAt = [&](const QByteArray &path) {
        Folder *&slot = byPath[path];
        if (!slot) {
            slot = arena.make(nullptr, std::string_view(path.constData(), std::size_t(path.size())));
            made.push_back(slot);
        }
        return slot;
    };
    for (auto it = maps.dirSizes.cbegin(); it != maps.dirSizes.cend(); ++it) {
        Folder *f = folderAt(it.key());
        f->size = it.value();
        f->hasSize = true;
    }
    for (auto it = maps.dirFileCounts.cbegin(); it != maps.dirFileCounts.cend(); ++it) {
        Folder *f = folderAt(it.key());
        f->fileCount = it.value();
        f->hasFileCount = true;
    }
    for (auto it = maps.dirChildren.cbegin(); it != maps.dirChildren.cend(); ++it) {
        Folder *parent = folderAt(it.key());
        Folder *tail = parent->firstChild;
        while (tail && tail->nextSibling)
            tail = tail->nextSibling;
        for (const QByteArray &childPath : it.value()) {
            const std::optional<std::string_view> name = nameDirectlyBelow(it.key(), childPath);
            Folder *child = folderAt(childPath);
            // Only one parent path can have a given child directly below it. So a child whose
            // parent is already set was listed twice in this same list, and the duplicate is
            // skipped.
            if (!name || child->parent)
                continue;
            child->parent = parent;
            // Its stored whole path ends with its name.
            child->nameData += child->nameSize - name->size();
            child->nameSize = quint32(name->size());
            (tail ? tail->nextSibling : parent->firstChild) = child;
            tail = child;
        }
    }
    std::vector<const Folder *> tops;
    // A child path is always longer than its parent's, so the links cannot form a cycle and every
    // made folder is reachable from one top. The order of the tops follows hash iteration order.
    for (Folder *f : made) {
        if (!f->parent)
            tops.push_back(f);
    }
    quint32 count = 0;
    std::vector<Folder *> stack(tops.size());
    for (std::size_t i = 0; i < tops.size(); ++i)
        stack[i] = const_cast<Folder *>(tops[i]);
    // Numbers the folders in preorder. Because every made folder is reachable, count ends equal to
    // the number of distinct paths.
    while (!stack.empty()) {
        Folder *f = stack.back();
        stack.pop_back();
        f->number = count++;
        for (Folder *c = f->firstChild; c; c = c->nextSibling)
            stack.push_back(c);
    }
    std::vector<Arena> arenas;
    arenas.push_back(std::move(arena));
    return ScanResult(std::move(arenas), std::move(tops), count);
}

ScanMaps ScanResult::maps() const
{
    ScanMaps out;
    forEachWithPath(m_tops, [&out](const Folder &f, const QByteArray &path) {
        if (f.hasSize)
            out.dirSizes.insert(path, f.size);
        if (f.hasFileCount)
            out.dirFileCounts.insert(path, f.fileCount);
        // Child paths are rebuilt from this folder's path and each child's name, in sibling order.
        if (f.firstChild) {
            QList<QByteArray> &children = out.dirChildren[path];
            for (const Folder *c = f.firstChild; c; c = c->nextSibling)
                children.append(childPath(path, c->name()));
        }
    });
    return out;
}

// Checking only the tops is enough: every other folder is some top's child or deeper descendant,
// so a top with no child, size or count has nothing below it.
bool ScanResult::isEmpty() const
{
    for (const Folder *top : m_tops) {
        if (top->hasSize || top->hasFileCount || top->firstChild)
            return false;
    }
    return true;
}

const ScanResult::Folder *ScanResult::find(const QByteArray &path) const
{
    const std::string_view wanted(path.constData(), std::size_t(path.size()));
    for (const Folder *top : m_tops) {
        const std::string_view topPath = top->name();
        if (wanted == topPath)
            return top;
        std::string_view rest;
        // The root top "/" accepts any absolute path. Any other top must be followed by '/', so
        // top "/a" does not match "/ab".
        if (topPath == "/" && wanted.starts_with('/'))
            rest = wanted.substr(1);
        else if (wanted.size() > topPath.size() && wanted.starts_with(topPath) && wanted[topPath.size()] == '/')
            rest = wanted.substr(topPath.size() + 1);
        else
            continue;
        const Folder *at = top;
        while (at) {
            const std::size_t slash = rest.find('/');
            const std::string_view component = rest.substr(0, slash);
            // An empty component comes from "//" or a trailing "/", and never names a folder.
            if (component.empty()) {
                at = nullptr;
                break;
            }
            const Folder *c = at->firstChild;
            while (c && c->name() != component)
                c = c->nextSibling;
            at = c;
            if (slash == std::string_view::npos)
                break;
            rest = rest.substr(slash + 1);
        }
        // A failed descent moves on to the remaining tops. This matters when fromMaps left a path
        // such as "/a/x" as its own top beside "/a".
        if (at)
            return at;
    }
    return nullptr;
}

// Collects the chain of folders up to the top, whose name is a whole path. It then joins the names
// with '/' unless the path so far already ends in one: top "/", then "a", then "b" gives "/a/b".
// The reserve counts one slash per folder, which is an upper bound.
QByteArray ScanResult::pathOf(const Folder &folder)
{
    std::vector<const Folder *> chain;
    qsizetype length = 0;
    for (const Folder *f = &folder; f; f = f->parent) {
        chain.push_back(f);
        length += qsizetype(f->nameSize) + 1;
    }
    QByteArray path;
    path.reserve(length);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin() && !path.endsWith('/'))
            path.append('/');
        path.append((*it)->nameData, qsizetype((*it)->nameSize));
    }
    return path;
}

QByteArray ScanResult::childPath(const QByteArray &folderPath, std::string_view name)
{
    QByteArray path;
    path.reserve(folderPath.size() + qsizetype(name.size()) + 1);
    path.append(folderPath);
    // So "/" and "x" give "/x", while "/a" and "x" give "/a/x".
    if (!path.endsWith('/'))
        path.append('/');
    path.append(name.data(), qsizetype(name.size()));
    return path;
}

std::optional<qint64> ScanResult::dirSize(const QByteArray &path) const
{
    const Folder *f = find(path);
    return f && f->hasSize ? std::optional<qint64>(f->size) : std::nullopt;
}

std::optional<qint64> ScanResult::dirFileCount(const QByteArray &path) const
{
    const Folder *f = find(path);
    return f && f->hasFileCount ? std::optional<qint64>(f->fileCount) : std::nullopt;
}

QList<QByteArray> ScanResult::dirChildren(const QByteArray &path) const
{
    QList<QByteArray> out;
    // The child paths are built from the caller's `path`, which equals the folder's path because
    // find matches exact bytes.
    if (const Folder *f = find(path)) {
        for (const Folder *c = f->firstChild; c; c = c->nextSibling)
            out.append(childPath(path, c->name()));
    }
    return out;
}
