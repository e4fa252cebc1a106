/*
 * Walks a folder tree depth-first without recursion, over a stack of reusable Frames held in
 * m_frames. walk or walkAt opens the root, and walkOpened runs the loop. Each frame's listing is
 * read whole by readListing, then its entries go one by one to the visitor. An Enter answer runs
 * openChild, which checks the mount and file-system kind before pushing a frame. When a frame runs
 * out, the walk pops it and reopens the parent through ".." if that parent was closed to save
 * descriptors. One shared m_path grows and shrinks with the stack, each frame remembering its
 * length. The frames from m_firstOpen up to m_depth are the ones holding open descriptors.
 */
#include "Platform/TreeWalker.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

// O_DIRECTORY makes a non-folder fail to open, and O_NOFOLLOW makes a link put in a folder's place
// fail too. O_CLOEXEC keeps the descriptors out of spawned processes.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// One getdents64 call fills as many records as fit in this size. The buffer is kept between walks.
constexpr std::size_t kReadBufferSize = 64 * 1024;

bool isDotOrDotDot(const char *name)
{
    // Every listing holds "." and ".."; if they were handed over, entering them would loop back up
    // the tree.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The mode comes from a stat that does not follow links, so a link is reported as Link.
TreeWalker::Kind kindOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return TreeWalker::Kind::Folder;
    if (S_ISREG(mode))
        return TreeWalker::Kind::File;
    if (S_ISLNK(mode))
        return TreeWalker::Kind::Link;
    return TreeWalker::Kind::Other;
}

// The listing's type, when it gives one; DT_UNKNOWN leaves it to fstatat.
bool kindOfListing(unsigned char type, TreeWalker::Kind &kind)
{
    // Fifos, sockets and devices fall to the default and become Other without a stat.
    switch (type) {
    case DT_DIR: kind = TreeWalker::Kind::Folder; return true;
    case DT_REG: kind = TreeWalker::Kind::File; return true;
    case DT_LNK: kind = TreeWalker::Kind::Link; return true;
    case DT_UNKNOWN: return false;
    default: kind = TreeWalker::Kind::Other; return true;
    }
}

unsigned long systemFilesystemOf(int fd, const struct stat &folder)
{
    struct statfs fs = {};
    // A failed fstatfs gives 0. 0 is not in the pseudo list, so such a folder is not refused.
    if (::fstatfs(fd, &fs) != 0)
        return 0;
    constexpr unsigned long tmpfsMagic = 0x01021994;
    if ((unsigned long)fs.f_type == tmpfsMagic) {
        // devtmpfs cannot be told from tmpfs by its magic: it is the tmpfs
        // mounted on "/dev".
        static const dev_t devDevice = [] {
            struct stat st = {};
            return ::stat("/dev", &st) == 0 ? st.st_dev : dev_t(-1);
        }();
        // devDevice is computed once per process, on the first tmpfs met. If "/dev" cannot be
        // stat'ed, dev_t(-1) matches no folder.
        if (folder.st_dev == devDevice)
            return TreeWalker::kDevTmpfs;
    }
    return (unsigned long)fs.f_type;
}

} // namespace

// One folder on the stack: its listing (read whole on entry), where the walk
// is in it, its descriptor (-1 while closed to make room) and identity.
struct TreeWalker::Frame
{
    int fd = -1;
    std::vector<char> names;         // NUL-terminated names, back to back
    struct Item
    {
        // The offset into names of this entry's first byte. Linux names are at most 255 bytes, so
        // 16 bits hold any length.
        std::uint32_t offset;
        std::uint16_t length;
        unsigned char type;
    };
    std::vector<Item> items;
    // Index of the next item to hand over; equal to items.size() once the folder is done.
    std::size_t next = 0;
    std::size_t pathLength = 0;      // of m_path while in this folder
    struct stat self = {};           // stat of the open folder
    MountIdentity::Id mount = 0;     // through the mount seam
    Entry entry;                     // as handed to the visitor (not for the root)
};

std::string TreeWalker::Entry::path() const
{
    std::string out;
    appendPath(out);
    return out;
}

void TreeWalker::Entry::appendPath(std::string &out) const
{
    out.append(folder);
    // This avoids a doubled slash: folder "/" with name "etc" gives "/etc", and "/home" gives
    // "/home/etc".
    if (folder.empty() || folder.back() != '/')
        out.push_back('/');
    out.append(name);
}

bool TreeWalker::isPseudoFilesystem(unsigned long magic)
{
    static constexpr unsigned long kinds[] = {
        0x9fa0,     // proc
        0x62656572, // sysfs
        kDevTmpfs,  // devtmpfs
        0x1cd1,     // devpts
        0x27e0eb,   // cgroup
        0x63677270, // cgroup2
        0x64626720, // debugfs
        0x74726163, // tracefs
        0x73636673, // securityfs
        0x6165676c, // pstore
        0xcafe4a11, // bpf
        0x62656570, // configfs
        0x65735543, // fusectl
        0x19800202, // mqueue
        0x958458f6, // hugetlbfs
        0x0187,     // autofs
        0x42494e4d, // binfmt_misc
        0xde5e81e4, // efivarfs
        0x6e736673, // nsfs
        0xf97cff8c, // selinuxfs
    };
    return std::find(std::begin(kinds), std::end(kinds), magic) != std::end(kinds);
}

TreeWalker::TreeWalker()
    : TreeWalker(Policy())
{
}

TreeWalker::TreeWalker(Policy policy)
    : m_policy(std::move(policy))
{
    // Values below the minimums are raised: maxOpenFolders becomes at least 2 and progressEvery at
    // least 1.
    m_policy.maxOpenFolders = std::max(2, m_policy.maxOpenFolders);
    if (m_policy.progressEvery < 1)
        m_policy.progressEvery = 1;
    // When no seam was given, mount ids are the kernel's own, and onRootFilesystem may compare
    // them directly.
    m_systemMounts = !m_policy.mountOf;
    if (!m_policy.mountOf)
        m_policy.mountOf = [](std::string_view path, MountIdentity::Id reported) {
            // A nonzero id from the kernel is trusted as it is; MountIdentity is asked with the
            // path only when the kernel reported 0.
            return reported != 0 ? reported : MountIdentity().of(path, reported);
        };
    if (!m_policy.filesystemOf)
        m_policy.filesystemOf = systemFilesystemOf;
}

TreeWalker::~TreeWalker()
{
    closeAll();
}

TreeWalker::Result TreeWalker::walk(const QString &root, Visitor &visitor)
{
    // encodeName turns the path into the local 8-bit bytes the file system uses.
    const QByteArray bytes = QFile::encodeName(root);
    return walk(std::string_view(bytes.constData(), std::size_t(bytes.size())), visitor);
}

TreeWalker::Result TreeWalker::walk(const QByteArray &root, Visitor &visitor)
{
    return walk(std::string_view(root.constData(), std::size_t(root.size())), visitor);
}

TreeWalker::Frame &TreeWalker::frameAt(std::size_t index)
{
    // Frames are only ever added, never removed. Through unique_ptr, references to earlier frames
    // stay valid while the vector reallocates.
    while (m_frames.size() <= index)
        m_frames.push_back(std::make_unique<Frame>());
    return *m_frames[index];
}

void TreeWalker::closeFrame(Frame &frame)
{
    if (frame.fd >= 0)
        ::close(frame.fd);
    frame.fd = -1;
}

void TreeWalker::closeAll()
{
    // Only the frames below m_depth can hold descriptors; deeper ones were closed when they were
    // popped.
    for (std::size_t i = 0; i < m_depth; ++i)
        closeFrame(*m_frames[i]);
    m_depth = 0;
    m_firstOpen = 0;
}

// Reads the whole listing at once, so a folder's descriptor can later be closed without losing its
// place. It returns false only when reading fails before any entry was kept.
bool TreeWalker::readListing(Frame &frame)
{
    frame.names.clear();
    frame.items.clear();
    frame.next = 0;
    if (m_readBuffer.size() < kReadBufferSize)
        m_readBuffer.resize(kReadBufferSize);
    for (;;) {
        const ssize_t got = ::getdents64(frame.fd, m_readBuffer.data(), m_readBuffer.size());
        if (got < 0)
            return !frame.items.empty(); // keep what was listed before the failure
        if (got == 0)
            return true;
        for (ssize_t at = 0; at < got;) {
            const auto *d = reinterpret_cast<const struct dirent64 *>(m_readBuffer.data() + at);
            // The cursor moves by the record length before the skip, so skipping "." or ".." still
            // lands on the next record.
            at += d->d_reclen;
            const char *name = d->d_name;
            if (isDotOrDotDot(name))
                continue;
            const std::size_t length = std::strlen(name);
            // The offset is taken before the insert, so it points at this name. The insert copies
            // the NUL too, so each name works as a C string for fstatat and openat.
            frame.items.push_back({std::uint32_t(frame.names.size()), std::uint16_t(length), d->d_type});
            frame.names.insert(frame.names.end(), name, name + length + 1);
        }
    }
}

bool TreeWalker::refusedFilesystem(int fd, const struct stat &st, MountIdentity::Id mount,
                                   MountIdentity::Id parentMount, bool isRoot, Refusal &why) const
{
    // A folder on its parent's mount is never refused and costs no filesystemOf call. The root is
    // never judged by sameFilesystem, only by its file-system kind.
    if (!isRoot && mount == parentMount)
        return false;
    if (!isRoot && m_policy.sameFilesystem) {
        why = Refusal::OtherFilesystem;
        return true;
    }
    if (m_policy.skipPseudoFilesystems && isPseudoFilesystem(m_policy.filesystemOf(fd, st))) {
        why = Refusal::PseudoFilesystem;
        return true;
    }
    return false;
}

bool TreeWalker::reopenParent(Frame &parent, const Frame &child)
{
    // ".." is never a link; the identity check catches a child that was moved
    // elsewhere meanwhile.
    const int fd = ::openat(child.fd, "..", kFolderFlags);
    if (fd < 0)
        return false;
    struct stat st = {};
    // An open failure or an identity mismatch leaves parent.fd at -1; the caller then abandons the
    // closed ancestors.
    if (::fstat(fd, &st) != 0 || st.st_dev != parent.self.st_dev || st.st_ino != parent.self.st_ino) {
        ::close(fd);
        return false;
    }
    parent.fd = fd;
    return true;
}

bool TreeWalker::openChild(Frame &parent, const Entry &entry, Visitor &visitor, Result &result)
{
    // The path grows before the seams are asked, so they see the folder's own path.
    const std::size_t parentLength = m_path.size();
    if (m_path.empty() || m_path.back() != '/')
        m_path.push_back('/');
    m_path.append(entry.name);
    const int fd = m_policy.openFolder ? m_policy.openFolder(parent.fd, entry.name.data(), m_path)
                                       : ::openat(parent.fd, entry.name.data(), kFolderFlags);
    if (fd < 0) {
        m_path.resize(parentLength);
        // Growing the path may have moved it: the entry's folder is spelled again.
        Entry shown = entry;
        shown.folder = std::string_view(m_path);
        ++result.refused;
        visitor.refused(shown, Refusal::Unopenable);
        return false;
    }
    Frame &child = frameAt(m_depth);
    child.fd = fd;
    child.entry = entry;

    // Unopenable stays the reason when the stat or the listing fails; only refusedFilesystem
    // changes it.
    Refusal why = Refusal::Unopenable;
    MountIdentity::Id reported = 0;
    // The opened descriptor itself is examined (empty name), not the name again, which could since
    // have been replaced.
    bool ok = MountIdentity::statAt(fd, "", child.self, reported);
    if (ok)
        child.mount = m_policy.mountOf(m_path, reported);
    if (ok && refusedFilesystem(fd, child.self, child.mount, parent.mount, false, why)) {
        ok = false;
    }
    if (ok)
        ok = readListing(child);
    if (!ok) {
        ::close(fd);
        child.fd = -1;
        m_path.resize(parentLength);
        Entry shown = entry;
        shown.folder = std::string_view(m_path);
        shown.stat = &child.self;
        ++result.refused;
        visitor.refused(shown, why);
        return false;
    }
    child.pathLength = m_path.size();
    // The old view into m_path would go stale as the path changes below this folder.
    child.entry.folder = {}; // set again from the parent's path when left
    ++m_depth;
    ++result.folders;
    // Room for the next descriptor: close the shallowest open ancestor.
    if (int(m_depth - m_firstOpen) > m_policy.maxOpenFolders)
        closeFrame(*m_frames[m_firstOpen++]);
    return true;
}

std::function<MountIdentity::Id(std::string_view, MountIdentity::Id)> TreeWalker::mountSeam(
    const MountIdentity &mounts)
{
    // A system MountIdentity gives an empty seam, so the constructor installs its default and
    // keeps m_systemMounts true.
    if (mounts.isSystem())
        return {};
    return [mounts](std::string_view path, MountIdentity::Id reported) { return mounts.of(path, reported); };
}

bool TreeWalker::onRootFilesystem(const Entry &entry) const
{
    // With no walk running there is no root mount to compare with, so the answer is true.
    if (!entry.stat || m_depth == 0)
        return true;
    const MountIdentity::Id root = m_frames[0]->mount;
    if (m_systemMounts && entry.mountId != 0)
        return entry.mountId == root;
    // The scratch buffer is mutable, so this const method can build the path without allocating
    // each time.
    m_entryPath.clear();
    entry.appendPath(m_entryPath);
    return m_policy.mountOf(m_entryPath, entry.mountId) == root;
}

TreeWalker::Result TreeWalker::walk(std::string_view root, Visitor &visitor)
{
    // This clears whatever a previous walk left, since a walker is reused.
    closeAll();
    Result result;
    m_path.assign(root);
    // Trailing slashes go, but "/" stays: "/home//" becomes "/home".
    while (m_path.size() > 1 && m_path.back() == '/')
        m_path.pop_back();

    // Only O_NOFOLLOW is dropped; the root must still be a folder.
    const int flags = m_policy.followRootLink ? (kFolderFlags & ~O_NOFOLLOW) : kFolderFlags;
    const int rootFd = ::open(m_path.c_str(), flags);
    if (rootFd < 0) {
        // errno is saved before lstat can overwrite it.
        const int error = errno;
        struct stat st = {};
        // ELOOP is what O_NOFOLLOW gives for a link, hence RootNotFolder. A folder that exists but
        // cannot be opened, say for permissions, is RootUnreadable.
        if (::lstat(m_path.c_str(), &st) != 0)
            result.end = End::RootMissing;
        else if (error == ENOTDIR || error == ELOOP || !S_ISDIR(st.st_mode))
            result.end = End::RootNotFolder;
        else
            result.end = End::RootUnreadable;
        return result;
    }
    return walkOpened(rootFd, visitor);
}

TreeWalker::Result TreeWalker::walkAt(int folderFd, std::string_view path, Visitor &visitor)
{
    closeAll();
    m_path.assign(path);
    while (m_path.size() > 1 && m_path.back() == '/')
        m_path.pop_back();
    // A fresh open of "." rather than dup(): a duplicate would share the
    // caller's listing position.
    const int rootFd = ::openat(folderFd, ".", kFolderFlags);
    if (rootFd < 0) {
        Result result;
        result.end = End::RootUnreadable;
        return result;
    }
    return walkOpened(rootFd, visitor);
}

TreeWalker::Result TreeWalker::walkOpened(int rootFd, Visitor &visitor)
{
    // walkOpened owns rootFd: every early return closes it, and closeAll at the end closes it too.
    Result result;
    Frame &top = frameAt(0);
    top.fd = rootFd;
    top.entry = Entry();
    Refusal why = Refusal::Unopenable;
    MountIdentity::Id reported = 0;
    if (!MountIdentity::statAt(rootFd, "", top.self, reported)) {
        closeFrame(top);
        result.end = End::RootUnreadable;
        return result;
    }
    top.mount = m_policy.mountOf(m_path, reported);
    // The root passes parentMount 0 with isRoot true, so only its file-system kind is checked.
    if (refusedFilesystem(rootFd, top.self, top.mount, 0, true, why)) {
        closeFrame(top);
        result.end = End::RootRefused;
        return result;
    }
    if (!readListing(top)) {
        closeFrame(top);
        result.end = End::RootUnreadable;
        return result;
    }
    top.pathLength = m_path.size();
    m_depth = 1;
    m_firstOpen = 0;
    result.folders = 1;

    // One stat buffer is reused for every entry; Entry::stat points into it, so it is valid only
    // during visit().
    struct stat st;
    const std::atomic<bool> *cancel = m_policy.cancel;
    const qint64 cap = m_policy.maxEntries;
    // -1 turns progress reports off. With progressEvery 2000, reports come at 2000, 4000 and so
    // on.
    qint64 nextProgress = m_policy.progress ? m_policy.progressEvery : -1;

    while (m_depth > 0) {
        Frame &frame = *m_frames[m_depth - 1];
        if (frame.next == frame.items.size()) {
            // Done with this folder: back to its parent, opening it again if
            // it was closed to make room.
            const bool isRoot = m_depth == 1;
            if (!isRoot) {
                Frame &parent = *m_frames[m_depth - 2];
                if (parent.fd < 0) {
                    if (reopenParent(parent, frame)) {
                        // The closed parent sits just below m_firstOpen, so this keeps every frame
                        // from m_firstOpen to the top open.
                        --m_firstOpen;
                    } else {
                        // Its parents cannot be reached either: their rest is lost.
                        for (std::size_t i = 0; i + 1 < m_depth; ++i) {
                            Frame &lost = *m_frames[i];
                            if (lost.fd < 0 && lost.next < lost.items.size()) {
                                lost.next = lost.items.size();
                                ++result.abandoned;
                            }
                        }
                    }
                }
            }
            closeFrame(frame);
            --m_depth;
            // A pop must not leave m_firstOpen above the depth.
            m_firstOpen = std::min(m_firstOpen, m_depth);
            if (!isRoot) {
                // m_path is cut back to the parent's length, and leave() sees the left folder
                // through its parent's path.
                m_path.resize(m_frames[m_depth - 1]->pathLength);
                Entry left = frame.entry;
                left.folder = std::string_view(m_path);
                left.folderFd = -1;
                left.stat = &frame.self;
                visitor.leave(left);
            }
            continue;
        }

        const Frame::Item item = frame.items[frame.next++];
        const char *name = frame.names.data() + item.offset;
        // Hidden names are skipped before the cancel and cap checks and are never counted.
        if (m_policy.skipHidden && name[0] == '.')
            continue;
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            result.end = End::Cancelled;
            break;
        }
        // With maxEntries 3, the fourth entry ends the walk before it is counted, so entries stays
        // 3.
        if (cap > 0 && result.entries >= cap) {
            result.end = End::EntryCap;
            break;
        }
        ++result.entries;

        Entry entry;
        entry.name = std::string_view(name, item.length);
        entry.folder = std::string_view(m_path);
        entry.folderFd = frame.fd;
        entry.depth = int(m_depth);
        const bool listed = kindOfListing(item.type, entry.kind);
        const bool wantStat = m_policy.stat == Stat::All
                              || (m_policy.stat == Stat::NonFolders && entry.kind != Kind::Folder);
        // A stat is made when the listing gave no type, or when the policy asks for one.
        if (!listed || wantStat) {
            if (MountIdentity::statAt(frame.fd, name, st, entry.mountId)) {
                entry.kind = kindOfMode(st.st_mode);
                // The test is repeated with the real kind: a DT_UNKNOWN entry that turns out to be
                // a folder under NonFolders keeps a null stat and a zero mountId.
                if (m_policy.stat == Stat::All || (m_policy.stat == Stat::NonFolders && entry.kind != Kind::Folder))
                    entry.stat = &st;
                else
                    entry.mountId = 0;
            } else {
                // An entry that cannot be examined is Unknown and is never entered.
                entry.kind = Kind::Unknown;
            }
        }

        if (nextProgress > 0 && result.entries >= nextProgress) {
            m_policy.progress(result.entries);
            nextProgress += m_policy.progressEvery;
        }

        const Answer answer = visitor.visit(entry);
        if (answer == Answer::Stop) {
            result.end = End::Stopped;
            break;
        }
        // Enter on anything but a folder is ignored. If openChild succeeds, the next round
        // continues in the child.
        if (answer == Answer::Enter && entry.kind == Kind::Folder)
            openChild(frame, entry, visitor, result);
    }
    // This runs on every exit from the loop, so a walk that ends early closes its descriptors
    // without leave() calls.
    closeAll();
    return result;
}
