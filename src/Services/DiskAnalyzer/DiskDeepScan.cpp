#include "Services/DiskAnalyzer/DiskDeepScan.h"

#include "Services/DiskAnalyzer/DiskScanRules.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Folder = ScanResult::Folder;
using Arena = ScanResult::Arena;

constexpr int kScanFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Files are added to the shared counter in small batches: one atomic add per
// file from every thread would cost more than the files themselves.
constexpr qint64 kBatch = 64;
// Below this depth a folder's whole subtree is walked by one TreeWalker, which
// keeps its descriptors bounded however deep the tree goes; above it each
// folder is a task of its own.
constexpr int kSplitDepth = 24;
constexpr std::size_t kScanReadBufferSize = 64 * 1024;

bool isSelfOrParentName(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Links `child` after `tail` (or first under its parent) and returns it as
// the new tail: sub-folders stay in the order they were met.
Folder *append(Folder *parent, Folder *tail, Folder *child)
{
    (tail ? tail->nextSibling : parent->firstChild) = child;
    return child;
}

// The count shared by every thread of one walk, and the progress posts.
struct Counter
{
    std::atomic<qint64> own{0};
    std::atomic<qint64> *files = &own;
    qint64 start = 0;
    const std::function<void(qint64, const QByteArray &)> *progress = nullptr;

    void add(qint64 n, const Folder &folder)
    {
        if (n <= 0)
            return;
        const qint64 before = files->fetch_add(n, std::memory_order_relaxed) - start;
        const qint64 after = before + n;
        if (!progress || !*progress)
            return;
        const qint64 crossed = after / DiskDeepScan::kProgressEvery - before / DiskDeepScan::kProgressEvery;
        if (crossed <= 0)
            return;
        // Only here, once per 2,000 files, is a path spelled out.
        const QByteArray path = ScanResult::pathOf(folder);
        for (qint64 i = 0; i < crossed; ++i)
            (*progress)(after, path);
    }
};

// Files of one folder not yet added to the counter.
struct Pending
{
    const Folder *folder = nullptr;
    qint64 files = 0;
    void flush(Counter &counter)
    {
        if (files > 0 && folder)
            counter.add(files, *folder);
        files = 0;
    }
    void count(const Folder *at, Counter &counter)
    {
        if (folder != at) {
            flush(counter);
            folder = at;
        }
        if (++files >= kBatch)
            flush(counter);
    }
};

TreeWalker::Policy walkPolicy(const TreeWalker::Policy &given, int maxOpenFolders)
{
    TreeWalker::Policy policy;
    policy.skipHidden = true;
    policy.sameFilesystem = false;
    policy.skipPseudoFilesystems = true;
    policy.followRootLink = true;
    policy.stat = TreeWalker::Stat::NonFolders;
    policy.cancel = given.cancel;
    policy.mountOf = given.mountOf;
    policy.filesystemOf = given.filesystemOf;
    policy.maxOpenFolders = maxOpenFolders;
    return policy;
}

// The single pass as a TreeWalker visitor, building folders below `root`.
class Builder final : public TreeWalker::Visitor
{
public:
    Builder(Folder *root, Arena &arena, Counter &counter)
        : m_arena(arena), m_counter(counter)
    {
        m_stack.push_back({root, nullptr});
    }
    ~Builder() override { m_pending.flush(m_counter); }

    TreeWalker::Answer visit(const TreeWalker::Entry &e) override
    {
        m_stack.resize(std::size_t(e.depth));
        Level &level = m_stack.back();
        if (DiskScanRules::isSkipped(e.folder, e.name) || e.kind == TreeWalker::Kind::Unknown)
            return TreeWalker::Answer::Skip;
        if (e.kind == TreeWalker::Kind::Folder) {
            Folder *child = m_arena.make(level.folder, e.name);
            level.tail = append(level.folder, level.tail, child);
            m_stack.push_back({child, nullptr});
            return TreeWalker::Answer::Enter;
        }
        ++level.folder->fileCount;
        level.folder->size += e.stat ? qint64(e.stat->st_size) : 0;
        m_pending.count(level.folder, m_counter);
        return TreeWalker::Answer::Skip;
    }

    void refused(const TreeWalker::Entry &, TreeWalker::Refusal why) override
    {
        if (why == TreeWalker::Refusal::PseudoFilesystem && m_stack.size() > 1)
            m_stack.back().folder->dropped = true;
    }

private:
    struct Level
    {
        Folder *folder;
        Folder *tail; // its last sub-folder so far
    };
    Arena &m_arena;
    Counter &m_counter;
    std::vector<Level> m_stack; // [depth] = the folder holding that depth's entries
    Pending m_pending;
};

// A folder open for the tasks of its sub-folders; closed when the last of
// them has opened its own.
struct Handle
{
    int fd = -1;
    MountIdentity::Id mount = 0;
    Handle(int f, MountIdentity::Id m) : fd(f), mount(m) {}
    ~Handle()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
};

struct Task
{
    Folder *folder = nullptr;
    std::shared_ptr<Handle> parent; // for the root: its own handle
    int depth = 0;
};

class ParallelWalk
{
public:
    ParallelWalk(const DiskDeepScan::Options &options, Counter &counter, int threads)
        : m_options(options), m_probe(walkPolicy(options.policy, 2)), m_counter(counter), m_threads(threads),
          m_pathsForMounts(bool(options.policy.mountOf))
    {
        m_workers.resize(std::size_t(threads));
    }

    void run(Folder *root, int rootFd, MountIdentity::Id rootMount)
    {
        m_pending = 1;
        m_stack.push_back(Task{root, std::make_shared<Handle>(rootFd, rootMount), 0});
        std::vector<std::jthread> threads;
        threads.reserve(std::size_t(m_threads));
        for (int i = 0; i < m_threads; ++i)
            threads.emplace_back([this, i] { work(m_workers[std::size_t(i)]); });
    }

    // The workers' folders, to be handed over with the result.
    void takeArenas(std::vector<Arena> &into)
    {
        for (Worker &w : m_workers)
            into.push_back(std::move(w.arena));
    }

private:
    struct Worker
    {
        Arena arena;
        std::vector<char> buffer;
        std::vector<char> names;
        struct Item
        {
            std::uint32_t offset;
            std::uint32_t size;
            unsigned char type;
        };
        std::vector<Item> items;
        std::vector<Task> children;
        std::unique_ptr<TreeWalker> walker;
        std::string ruleParent; // what the skip rules see as the folder's path
        Pending pending;
    };

    bool isCancelled() const
    {
        const std::atomic<bool> *flag = m_options.policy.cancel;
        return flag && flag->load(std::memory_order_relaxed);
    }

    void work(Worker &w)
    {
        Task task;
        bool haveTask = false;
        for (;;) {
            if (!haveTask) {
                std::unique_lock lock(m_mutex);
                ++m_sleepers;
                m_wake.wait(lock, [this] { return !m_stack.empty() || m_pending == 0; });
                --m_sleepers;
                if (m_stack.empty())
                    return;
                task = std::move(m_stack.back());
                m_stack.pop_back();
            }
            process(w, std::move(task));
            w.pending.flush(m_counter);
            // The first sub-folder is walked next by this worker without a
            // trip through the shared stack; the others go there reversed,
            // so they too are taken first to last and the walk stays close
            // to depth-first, with few folders open.
            haveTask = !w.children.empty();
            if (haveTask)
                task = std::move(w.children.front());
            const std::size_t shared = haveTask ? w.children.size() - 1 : 0;
            if (shared == 0 && haveTask) {
                w.children.clear();
                continue;
            }
            std::lock_guard lock(m_mutex);
            for (std::size_t i = w.children.size(); i > 1; --i)
                m_stack.push_back(std::move(w.children[i - 1]));
            w.children.clear();
            m_pending += qint64(shared) + (haveTask ? 1 : 0) - 1;
            if (m_pending == 0)
                m_wake.notify_all();
            else if (shared > 0 && m_sleepers > 0)
                shared > 1 ? m_wake.notify_all() : m_wake.notify_one();
        }
    }

    bool readListing(Worker &w, int fd)
    {
        w.names.clear();
        w.items.clear();
        if (w.buffer.size() < kScanReadBufferSize)
            w.buffer.resize(kScanReadBufferSize);
        for (;;) {
            const ssize_t got = ::getdents64(fd, w.buffer.data(), w.buffer.size());
            if (got < 0)
                return !w.items.empty();
            if (got == 0)
                return true;
            for (ssize_t at = 0; at < got;) {
                const auto *d = reinterpret_cast<const struct dirent64 *>(w.buffer.data() + at);
                at += d->d_reclen;
                if (isSelfOrParentName(d->d_name))
                    continue;
                const std::size_t length = std::strlen(d->d_name);
                w.items.push_back({std::uint32_t(w.names.size()), std::uint32_t(length), d->d_type});
                w.names.insert(w.names.end(), d->d_name, d->d_name + length + 1);
            }
        }
    }

    void process(Worker &w, Task task)
    {
        if (isCancelled())
            return;
        Folder *folder = task.folder;
        const bool isRoot = task.depth == 0;
        const int fd = isRoot ? ::fcntl(task.parent->fd, F_DUPFD_CLOEXEC, 0)
                              : ::openat(task.parent->fd, folder->nameData, kScanFolderFlags);
        const MountIdentity::Id parentMount = task.parent->mount;
        task.parent.reset();
        if (fd < 0)
            return; // listed, with nothing below it
        struct stat self = {};
        MountIdentity::Id reported = 0;
        if (!MountIdentity::statAt(fd, "", self, reported)) {
            ::close(fd);
            return;
        }
        // The walker's seams, its defaults filled in. A path is spelled out
        // only when the kernel gave no mount id or a seam asks for it (tests).
        const TreeWalker::Policy &policy = m_probe.policy();
        const MountIdentity::Id mount = m_pathsForMounts || reported == 0
                                            ? policy.mountOf(ScanResult::pathOf(*folder).toStdString(), reported)
                                            : reported;
        if (!isRoot && mount != parentMount) {
            if (TreeWalker::isPseudoFilesystem(policy.filesystemOf(fd, self))) {
                folder->dropped = true;
                ::close(fd);
                return;
            }
        }
        if (task.depth >= kSplitDepth) {
            walkWhole(w, folder, fd);
            ::close(fd);
            return;
        }
        const auto handle = std::make_shared<Handle>(fd, mount);
        if (!readListing(w, fd))
            return;
        // The skip rules read only how the folder's path ends, and below the
        // root that is "/" and its name.
        if (isRoot) {
            w.ruleParent.assign(folder->nameData, folder->nameSize);
        } else {
            w.ruleParent.assign(1, '/');
            w.ruleParent.append(folder->nameData, folder->nameSize);
        }
        const bool anyRule = DiskScanRules::hasRulesFor(w.ruleParent);
        Folder *tail = nullptr;
        struct stat st;
        for (const Worker::Item &item : w.items) {
            if (isCancelled())
                return;
            const char *name = w.names.data() + item.offset;
            const std::string_view nameView(name, item.size);
            if (DiskScanRules::isHidden(nameView) || (anyRule && DiskScanRules::isSkipped(w.ruleParent, nameView)))
                continue;
            bool isFolder = item.type == DT_DIR;
            qint64 size = 0;
            if (!isFolder) {
                if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                isFolder = S_ISDIR(st.st_mode);
                size = qint64(st.st_size);
            }
            if (isFolder) {
                // Its name is stored NUL-terminated: openat takes it as is.
                Folder *child = w.arena.make(folder, std::string_view(name, item.size + 1));
                child->nameSize = item.size;
                tail = append(folder, tail, child);
                w.children.push_back(Task{child, handle, task.depth + 1});
                continue;
            }
            ++folder->fileCount;
            folder->size += size;
            w.pending.count(folder, m_counter);
        }
    }

    void walkWhole(Worker &w, Folder *folder, int fd)
    {
        if (!w.walker)
            w.walker = std::make_unique<TreeWalker>(walkPolicy(m_options.policy, 16));
        w.pending.flush(m_counter);
        Builder builder(folder, w.arena, m_counter);
        const QByteArray path = ScanResult::pathOf(*folder);
        w.walker->walkAt(fd, std::string_view(path.constData(), std::size_t(path.size())), builder);
    }

    const DiskDeepScan::Options &m_options;
    const TreeWalker m_probe;
    Counter &m_counter;
    int m_threads = 1;
    bool m_pathsForMounts = false;
    std::vector<Worker> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Task> m_stack;
    qint64 m_pending = 0; // queued or running tasks
    int m_sleepers = 0;   // workers waiting for a task
};

int processorsAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

// Turns the walk's per-folder counts of the files directly inside into the
// totals at any depth, unlinks the folders the walk dropped and numbers the
// rest; without recursion (trees can be thousands of folders deep). Linear
// in the folders, and no path is spelled out.
ScanResult finish(Folder *root, std::vector<Arena> arenas)
{
    std::vector<Folder *> order; // pre-order: a folder before its sub-folders
    std::vector<Folder *> stack{root};
    while (!stack.empty()) {
        Folder *f = stack.back();
        stack.pop_back();
        f->number = quint32(order.size());
        order.push_back(f);
        Folder *tail = nullptr;
        for (Folder *c = f->firstChild; c; c = c->nextSibling) {
            if (c->dropped)
                continue;
            tail = append(f, tail, c);
            stack.push_back(c);
        }
        (tail ? tail->nextSibling : f->firstChild) = nullptr;
    }
    // Backwards, every folder is complete before it is added to its parent.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Folder *f = *it;
        f->hasSize = f->fileCount > 0;
        f->hasFileCount = f != root || f->fileCount > 0;
        if (f != root) {
            f->parent->fileCount += f->fileCount;
            f->parent->size += f->size;
        }
    }
    return ScanResult(std::move(arenas), {root}, quint32(order.size()));
}

} // namespace

DiskDeepScan::Outcome DiskDeepScan::performDeepScan(const QByteArray &rootPath, const Options &options)
{
    Outcome outcome;
    Counter counter;
    if (options.counter)
        counter.files = options.counter;
    counter.start = counter.files->load(std::memory_order_relaxed);
    counter.progress = &options.progress;

    std::string root(rootPath.constData(), std::size_t(rootPath.size()));
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::vector<Arena> arenas(1);
    Folder *top = arenas.front().make(nullptr, root);

    const int threads = options.threads > 0 ? options.threads : std::min(16, processorsAvailable());
    const std::atomic<bool> *cancel = options.policy.cancel;
    if (threads <= 1) {
        TreeWalker walker(walkPolicy(options.policy, 64));
        {
            Builder builder(top, arenas.front(), counter);
            walker.walk(std::string_view(root), builder);
        }
        outcome.cancelled = cancel && cancel->load();
        outcome.result = finish(top, std::move(arenas));
        outcome.files = counter.files->load() - counter.start;
        return outcome;
    }

    // The root goes through the same checks as the single pass: followed
    // when it is a link, refused on a pseudo file system.
    const int fd = ::open(root.c_str(), (kScanFolderFlags & ~O_NOFOLLOW));
    if (fd < 0)
        return outcome;
    struct stat self = {};
    MountIdentity::Id reported = 0;
    const TreeWalker::Policy probePolicy = walkPolicy(options.policy, 2);
    const TreeWalker probe(probePolicy);
    if (!MountIdentity::statAt(fd, "", self, reported)
        || TreeWalker::isPseudoFilesystem(probe.policy().filesystemOf(fd, self))) {
        ::close(fd);
        return outcome;
    }
    const MountIdentity::Id mount = probe.policy().mountOf(root, reported);
    {
        ParallelWalk walk(options, counter, threads);
        walk.run(top, fd, mount); // the root's handle closes fd
        walk.takeArenas(arenas);
    }
    outcome.cancelled = cancel && cancel->load();
    outcome.result = finish(top, std::move(arenas));
    outcome.files = counter.files->load() - counter.start;
    return outcome;
}
