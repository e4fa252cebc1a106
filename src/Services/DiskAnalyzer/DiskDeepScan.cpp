#include "Services/DiskAnalyzer/DiskDeepScan.h"

#include "Services/DiskAnalyzer/DiskScanRules.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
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

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Files are added to the shared counter in small batches: one atomic add per
// file from every thread would cost more than the files themselves.
constexpr qint64 kBatch = 64;
// Below this depth a folder's whole subtree is walked by one TreeWalker, which
// keeps its descriptors bounded however deep the tree goes; above it each
// folder is a task of its own.
constexpr int kSplitDepth = 24;
constexpr std::size_t kReadBufferSize = 64 * 1024;

struct Node
{
    std::string path;
    std::vector<Node *> children; // counted sub-folders, listing order
    qint64 files = 0;             // directly inside
    qint64 bytes = 0;
    bool dropped = false;         // a pseudo file system: as if absent
    qint64 totalFiles = 0;        // at any depth, set when the walk is over
    qint64 totalBytes = 0;
    QByteArray key;               // the path, shared by every map
};

// Nodes of one thread; addresses stay put (deque).
struct Arena
{
    std::deque<Node> nodes;
    Node *make(std::string path)
    {
        nodes.emplace_back();
        nodes.back().path = std::move(path);
        return &nodes.back();
    }
};

std::string childPath(std::string_view folder, std::string_view name)
{
    std::string out;
    out.reserve(folder.size() + name.size() + 1);
    out.append(folder);
    if (out.empty() || out.back() != '/')
        out.push_back('/');
    out.append(name);
    return out;
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The count shared by every thread of one walk, and the progress posts.
struct Counter
{
    std::atomic<qint64> own{0};
    std::atomic<qint64> *files = &own;
    qint64 start = 0;
    const std::function<void(qint64, const QByteArray &)> *progress = nullptr;

    void add(qint64 n, std::string_view folder)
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
        const QByteArray path(folder.data(), qsizetype(folder.size()));
        for (qint64 i = 0; i < crossed; ++i)
            (*progress)(after, path);
    }
};

// Files of one folder not yet added to the counter.
struct Pending
{
    const Node *node = nullptr;
    qint64 files = 0;
    void flush(Counter &counter)
    {
        if (files > 0 && node)
            counter.add(files, node->path);
        files = 0;
    }
    void count(Node *folder, Counter &counter)
    {
        if (node != folder) {
            flush(counter);
            node = folder;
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

// The single pass as a TreeWalker visitor, building nodes below `root`.
class Builder final : public TreeWalker::Visitor
{
public:
    Builder(Node *root, Arena &arena, Counter &counter)
        : m_arena(arena), m_counter(counter)
    {
        m_stack.push_back(root);
    }
    ~Builder() override { m_pending.flush(m_counter); }

    TreeWalker::Answer visit(const TreeWalker::Entry &e) override
    {
        m_stack.resize(std::size_t(e.depth));
        Node *parent = m_stack.back();
        if (DiskScanRules::isSkipped(e.folder, e.name) || e.kind == TreeWalker::Kind::Unknown)
            return TreeWalker::Answer::Skip;
        if (e.kind == TreeWalker::Kind::Folder) {
            Node *child = m_arena.make(childPath(e.folder, e.name));
            parent->children.push_back(child);
            m_stack.push_back(child);
            return TreeWalker::Answer::Enter;
        }
        ++parent->files;
        parent->bytes += e.stat ? qint64(e.stat->st_size) : 0;
        m_pending.count(parent, m_counter);
        return TreeWalker::Answer::Skip;
    }

    void refused(const TreeWalker::Entry &, TreeWalker::Refusal why) override
    {
        if (why == TreeWalker::Refusal::PseudoFilesystem && m_stack.size() > 1)
            m_stack.back()->dropped = true;
    }

private:
    Arena &m_arena;
    Counter &m_counter;
    std::vector<Node *> m_stack; // [depth] = the folder holding that depth's entries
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
    Node *node = nullptr;
    std::shared_ptr<Handle> parent; // null for the root
    int depth = 0;
};

class ParallelWalk
{
public:
    ParallelWalk(const DiskDeepScan::Options &options, Counter &counter, int threads)
        : m_options(options), m_probe(walkPolicy(options.policy, 2)), m_counter(counter), m_threads(threads)
    {
        m_workers.resize(std::size_t(threads));
    }

    void run(Node *root, int rootFd, MountIdentity::Id rootMount)
    {
        m_pending = 1;
        m_stack.push_back(Task{root, std::make_shared<Handle>(rootFd, rootMount), 0});
        std::vector<std::jthread> threads;
        threads.reserve(std::size_t(m_threads));
        for (int i = 0; i < m_threads; ++i)
            threads.emplace_back([this, i] { work(m_workers[std::size_t(i)]); });
    }

    bool cancelled() const { return isCancelled(); }
    std::vector<Arena *> arenas()
    {
        std::vector<Arena *> out;
        for (Worker &w : m_workers)
            out.push_back(&w.arena);
        return out;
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
            unsigned char type;
        };
        std::vector<Item> items;
        std::vector<Task> children;
        std::unique_ptr<TreeWalker> walker;
        Pending pending;
    };

    bool isCancelled() const
    {
        const std::atomic<bool> *flag = m_options.policy.cancel;
        return flag && flag->load(std::memory_order_relaxed);
    }

    void work(Worker &w)
    {
        for (;;) {
            Task task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_stack.empty() || m_pending == 0; });
                if (m_stack.empty())
                    return;
                task = std::move(m_stack.back());
                m_stack.pop_back();
            }
            process(w, std::move(task));
            w.pending.flush(m_counter);
            std::lock_guard lock(m_mutex);
            const std::size_t pushed = w.children.size();
            // Reversed, so the first sub-folder is taken next: the walk stays
            // close to depth-first and few folders stay open.
            m_pending += qint64(pushed);
            for (auto it = w.children.rbegin(); it != w.children.rend(); ++it)
                m_stack.push_back(std::move(*it));
            w.children.clear();
            if (--m_pending == 0 || pushed > 1)
                m_wake.notify_all();
            else if (pushed == 1)
                m_wake.notify_one();
        }
    }

    bool readListing(Worker &w, int fd)
    {
        w.names.clear();
        w.items.clear();
        if (w.buffer.size() < kReadBufferSize)
            w.buffer.resize(kReadBufferSize);
        for (;;) {
            const ssize_t got = ::getdents64(fd, w.buffer.data(), w.buffer.size());
            if (got < 0)
                return !w.items.empty();
            if (got == 0)
                return true;
            for (ssize_t at = 0; at < got;) {
                const auto *d = reinterpret_cast<const struct dirent64 *>(w.buffer.data() + at);
                at += d->d_reclen;
                if (isDotOrDotDot(d->d_name))
                    continue;
                w.items.push_back({std::uint32_t(w.names.size()), d->d_type});
                const std::size_t length = std::strlen(d->d_name);
                w.names.insert(w.names.end(), d->d_name, d->d_name + length + 1);
            }
        }
    }

    void process(Worker &w, Task task)
    {
        if (isCancelled())
            return;
        Node *node = task.node;
        int fd = -1;
        MountIdentity::Id parentMount = 0;
        const bool isRoot = task.depth == 0;
        if (isRoot) {
            fd = ::fcntl(task.parent->fd, F_DUPFD_CLOEXEC, 0);
            parentMount = task.parent->mount;
        } else {
            const std::size_t slash = node->path.rfind('/');
            fd = ::openat(task.parent->fd, node->path.c_str() + slash + 1, kFolderFlags);
            parentMount = task.parent->mount;
        }
        task.parent.reset();
        if (fd < 0)
            return; // listed, with nothing below it
        struct stat self = {};
        MountIdentity::Id reported = 0;
        if (!MountIdentity::statAt(fd, "", self, reported)) {
            ::close(fd);
            return;
        }
        // The walker's seams, its defaults filled in.
        const TreeWalker::Policy &policy = m_probe.policy();
        const MountIdentity::Id mount = policy.mountOf(node->path, reported);
        if (!isRoot && mount != parentMount) {
            if (TreeWalker::isPseudoFilesystem(policy.filesystemOf(fd, self))) {
                node->dropped = true;
                ::close(fd);
                return;
            }
        }
        if (task.depth >= kSplitDepth) {
            walkWhole(w, node, fd);
            ::close(fd);
            return;
        }
        const auto handle = std::make_shared<Handle>(fd, mount);
        if (!readListing(w, fd))
            return;
        struct stat st;
        for (const Worker::Item &item : w.items) {
            if (isCancelled())
                return;
            const char *name = w.names.data() + item.offset;
            const std::string_view nameView(name);
            if (DiskScanRules::isHidden(nameView) || DiskScanRules::isSkipped(node->path, nameView))
                continue;
            bool folder = item.type == DT_DIR;
            qint64 size = 0;
            if (!folder) {
                if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                folder = S_ISDIR(st.st_mode);
                size = qint64(st.st_size);
            }
            if (folder) {
                Node *child = w.arena.make(childPath(node->path, nameView));
                node->children.push_back(child);
                w.children.push_back(Task{child, handle, task.depth + 1});
                continue;
            }
            ++node->files;
            node->bytes += size;
            w.pending.count(node, m_counter);
        }
    }

    void walkWhole(Worker &w, Node *node, int fd)
    {
        if (!w.walker)
            w.walker = std::make_unique<TreeWalker>(walkPolicy(m_options.policy, 16));
        w.pending.flush(m_counter);
        Builder builder(node, w.arena, m_counter);
        w.walker->walkAt(fd, node->path, builder);
    }

    const DiskDeepScan::Options &m_options;
    const TreeWalker m_probe;
    Counter &m_counter;
    int m_threads = 1;
    std::vector<Worker> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Task> m_stack;
    qint64 m_pending = 0; // queued or running tasks
};

int processorsAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

// Totals per folder, children before parents, without recursion (trees can
// be thousands of folders deep).
ScanResult finish(Node *root)
{
    std::vector<Node *> order;
    std::vector<Node *> stack{root};
    while (!stack.empty()) {
        Node *n = stack.back();
        stack.pop_back();
        if (n->dropped)
            continue;
        order.push_back(n);
        for (Node *c : n->children)
            stack.push_back(c);
    }
    ScanResult result;
    result.dirFileCounts.reserve(qsizetype(order.size()));
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Node *n = *it;
        n->totalFiles = n->files;
        n->totalBytes = n->bytes;
        QList<QByteArray> children;
        for (const Node *c : n->children) {
            if (c->dropped)
                continue;
            n->totalFiles += c->totalFiles;
            n->totalBytes += c->totalBytes;
            children.append(c->key);
        }
        n->key = QByteArray(n->path.data(), qsizetype(n->path.size()));
        const QByteArray &key = n->key;
        if (!children.isEmpty())
            result.dirChildren.insert(key, std::move(children));
        if (n != root || n->totalFiles > 0)
            result.dirFileCounts.insert(key, n->totalFiles);
        if (n->totalFiles > 0)
            result.dirSizes.insert(key, n->totalBytes);
    }
    return result;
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
    Arena rootArena;
    Node *top = rootArena.make(root);

    const int threads = options.threads > 0 ? options.threads : std::min(16, processorsAvailable());
    const std::atomic<bool> *cancel = options.policy.cancel;
    if (threads <= 1) {
        TreeWalker walker(walkPolicy(options.policy, 64));
        {
            Builder builder(top, rootArena, counter);
            walker.walk(std::string_view(root), builder);
        }
        outcome.cancelled = cancel && cancel->load();
        outcome.result = finish(top);
        outcome.files = counter.files->load() - counter.start;
        return outcome;
    }

    // The root goes through the same checks as the single pass: followed
    // when it is a link, refused on a pseudo file system.
    const int fd = ::open(root.c_str(), (kFolderFlags & ~O_NOFOLLOW));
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
    ParallelWalk walk(options, counter, threads);
    walk.run(top, fd, mount); // the root's handle closes fd
    outcome.cancelled = cancel && cancel->load();
    outcome.result = finish(top);
    outcome.files = counter.files->load() - counter.start;
    return outcome;
}
