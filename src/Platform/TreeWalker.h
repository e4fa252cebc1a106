#pragma once

#include "Platform/MountIdentity.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

// The one folder walker. Depth-first and pre-order in the order the file
// system lists each folder (the order a recursive walk would take), with an
// explicit stack instead of recursion. It never follows a symbolic link below
// the root: folders are opened with openat(O_NOFOLLOW | O_DIRECTORY) relative
// to their parent, entries are examined with fstatat(AT_SYMLINK_NOFOLLOW), so
// a folder swapped for a link during the walk is not entered either. Names
// are bytes as the file system holds them; a name that is not valid UTF-8 is
// handed over unchanged and the visitor decides what to do with it.
//
// Descriptors stay bounded whatever the depth: at most Policy::maxOpenFolders
// folders are open at once. Each folder's listing is read whole when it is
// entered; a parent whose descriptor was closed to make room is opened again
// through ".." of its child when the walk returns to it, and only when it is
// still the same folder (device and inode); otherwise the rest of it is
// abandoned (counted in Result::abandoned).
//
// A walker is used by one thread at a time (any thread; never the main thread
// for big trees). It keeps its buffers between walks, so a caller walking
// many folders reuses one walker. Per entry it allocates nothing.
//
// Writing a policy: fill a Policy (which entries are handed over, what is
// never entered, when to stop) and a visitor that answers for each entry:
//     TreeWalker::Policy policy;
//     policy.skipHidden = true;
//     policy.maxEntries = 50000;
//     policy.cancel = run.token().flag();
//     qint64 bytes = 0;
//     TreeWalker walker(policy);
//     walker.walk(path, [&](const TreeWalker::Entry &e) {
//         if (e.kind == TreeWalker::Kind::Folder)
//             return TreeWalker::Answer::Enter;
//         if (e.stat)
//             bytes += qint64(e.stat->st_blocks) * 512;
//         return TreeWalker::Answer::Skip;
//     });
class TreeWalker
{
public:
    // What an entry is, links not followed. Unknown: it could not be examined
    // (it vanished, or fstatat failed).
    enum class Kind : std::uint8_t { Folder, File, Link, Other, Unknown };

    // The visitor's answer for an entry. Enter: walk into it before the next
    // entry of its folder (only meaningful for a Folder; for anything else it
    // is the same as Skip). Skip: go on with the next entry. Stop: end the
    // whole walk now.
    enum class Answer : std::uint8_t { Enter, Skip, Stop };

    // Why a folder the visitor asked to enter was not entered.
    enum class Refusal : std::uint8_t {
        Unopenable,       // openat failed (permissions, vanished, became a link)
        OtherFilesystem,  // Policy::sameFilesystem and another mount than the root's
        PseudoFilesystem, // a kind of file system never entered (proc, sysfs, ...)
    };

    // Which entries the walker examines with fstatat for the visitor.
    enum class Stat : std::uint8_t {
        None,       // none beyond what the listing leaves unknown (Entry::stat is null)
        NonFolders, // every entry that is not a folder (Entry::stat set for those)
        All,        // every entry, folders included
    };

    // How a walk ended.
    enum class End : std::uint8_t {
        Finished,       // every folder entered was listed to its end
        Stopped,        // the visitor answered Stop
        Cancelled,      // the cancel flag was seen set before an entry
        EntryCap,       // an entry beyond Policy::maxEntries came up
        RootMissing,    // nothing exists at the root path
        RootNotFolder,  // the root is a file, or a link while followRootLink is off
        RootUnreadable, // the root folder could not be opened or listed
        RootRefused,    // the root is on a file system never entered
    };

    // One entry handed to the visitor. Everything in it is valid during the
    // call only.
    struct Entry
    {
        // The entry's name (bytes, NUL-terminated, never "." or "..").
        std::string_view name;
        // Path of the folder holding the entry: the root path as given (a
        // trailing "/" dropped, "/" itself kept), then "/name" per level.
        std::string_view folder;
        // The folder holding the entry, open during visit() (for the
        // visitor's own fstatat/openat relative to it); -1 in leave().
        int folderFd = -1;
        // 1 for the root's own entries.
        int depth = 0;
        Kind kind = Kind::Unknown;
        // fstatat(AT_SYMLINK_NOFOLLOW) of the entry when the policy asked
        // for it and it succeeded; null otherwise. In leave() and refused()
        // after opening: the stat of the opened folder.
        const struct stat *stat = nullptr;
        // The mount id the kernel reported with `stat` (0 when it reports
        // none, or without `stat`).
        MountIdentity::Id mountId = 0;

        // folder + "/" + name.
        std::string path() const;
        // Appends path() to `out` (reuse one buffer to avoid allocations).
        void appendPath(std::string &out) const;
    };

    class Visitor
    {
    public:
        virtual ~Visitor() = default;
        // Every entry of every folder entered, in order.
        virtual Answer visit(const Entry &entry) = 0;
        // After the last entry of a folder that was entered; not called for
        // folders left because the walk ended early (stop, cancel, cap).
        virtual void leave(const Entry &folder) { Q_UNUSED(folder) }
        // A folder the visitor answered Enter for and the walker did not enter.
        virtual void refused(const Entry &folder, Refusal why) { Q_UNUSED(folder) Q_UNUSED(why) }
    };

    struct Policy
    {
        // Names beginning with "." are neither handed over nor entered, nor counted.
        bool skipHidden = false;
        // Most entries handed over; the walk ends with EntryCap when one more
        // comes up. 0: no cap.
        qint64 maxEntries = 0;
        // Never enter a folder on another mount than the root's (removals and
        // the size walks of what is about to be removed): a mount point, bind
        // mounts of the same file system included, is never entered.
        bool sameFilesystem = true;
        // Never enter (nor start at) a pseudo file system (isPseudoFilesystem).
        bool skipPseudoFilesystems = true;
        // Whether the root itself may be reached through a symbolic link
        // (never below it).
        bool followRootLink = false;
        Stat stat = Stat::NonFolders;
        // Read before every entry (relaxed); set from any thread to end the
        // walk with Cancelled. Must outlive the walk. Null: never cancelled.
        const std::atomic<bool> *cancel = nullptr;
        // Called on the walking thread after every `progressEvery` entries
        // handed over, with the count so far.
        std::function<void(qint64 entries)> progress;
        qint64 progressEvery = 2000;
        // Most folder descriptors open at once (at least 2).
        int maxOpenFolders = 64;

        // Seams. The mount an entry belongs to, given its path and the id
        // the kernel reported; default MountIdentity{}.of. Tests fake a mount
        // here (mountSeam turns a MountIdentity into this).
        std::function<MountIdentity::Id(std::string_view path, MountIdentity::Id reported)> mountOf;
        // Opens the folder `name` of the open folder `parentFd` for listing;
        // `path` is the folder's own path. Empty: openat with O_RDONLY |
        // O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, which a replacement must keep.
        // As root every folder opens: tests refuse one here.
        std::function<int(int parentFd, const char *name, std::string_view path)> openFolder;
        // The kind of file system of an opened folder (a statfs f_type magic,
        // or kDevTmpfs); default fstatfs. Asked for the root and for each
        // folder whose mount differs from its parent's.
        std::function<unsigned long(int fd, const struct stat &folder)> filesystemOf;
    };

    // devtmpfs reports tmpfs's magic; the default filesystemOf reports this
    // instead for a tmpfs on the same device as "/dev".
    static constexpr unsigned long kDevTmpfs = 0x64657674; // "devt"

    // proc, sysfs, devtmpfs, devpts, cgroup and cgroup2, debugfs, tracefs,
    // securityfs, pstore, bpf, configfs, fusectl, mqueue, hugetlbfs, autofs,
    // binfmt_misc, efivarfs, nsfs, selinuxfs.
    static bool isPseudoFilesystem(unsigned long magic);

    struct Result
    {
        End end = End::Finished;
        qint64 entries = 0;   // handed to the visitor
        qint64 folders = 0;   // entered (the root included)
        qint64 refused = 0;   // asked for and not entered
        qint64 abandoned = 0; // folders whose rest was lost when re-opening failed
    };

    TreeWalker();
    explicit TreeWalker(Policy policy);
    ~TreeWalker();
    TreeWalker(const TreeWalker &) = delete;
    TreeWalker &operator=(const TreeWalker &) = delete;

    const Policy &policy() const { return m_policy; }

    // Policy::mountOf telling mounts as `mounts` does; empty (the kernel's
    // ids) when it has no seam. Any thread.
    static std::function<MountIdentity::Id(std::string_view, MountIdentity::Id)> mountSeam(const MountIdentity &mounts);

    // Whether an entry handed to the visitor lies on the root's mount as
    // Policy::mountOf tells it: false for a file mounted over one below
    // the root, or for a folder that is a mount point. True when the entry was
    // not examined (Entry::stat null). Only from the visitor, during a walk;
    // never touches the disk.
    bool onRootFilesystem(const Entry &entry) const;

    // Walks the folder at `root` (bytes of a path) with `visitor`. The root
    // itself is not handed to the visitor. Blocks until the walk ends.
    Result walk(std::string_view root, Visitor &visitor);
    Result walk(const QString &root, Visitor &visitor);
    Result walk(const QByteArray &root, Visitor &visitor);

    // Walks the folder already open at `folderFd` (a descriptor of a folder,
    // which the walker opens again through "." and never closes), spelling its path as
    // `path` in every Entry. For callers that reached the folder safely
    // themselves (openat without following links) and hand its subtree over.
    Result walkAt(int folderFd, std::string_view path, Visitor &visitor);

    // The same with a callable for visit() (Answer(const Entry &)).
    template <typename Visit>
    Result walk(const auto &root, Visit &&visit)
        requires std::is_invocable_r_v<Answer, Visit &, const Entry &>
    {
        struct Adapter final : Visitor
        {
            Visit &fn;
            explicit Adapter(Visit &f) : fn(f) {}
            Answer visit(const Entry &entry) override { return fn(entry); }
        } adapter(visit);
        return walk(root, static_cast<Visitor &>(adapter));
    }

private:
    struct Frame;
    Result walkOpened(int rootFd, Visitor &visitor);
    bool readListing(Frame &frame);
    Frame &frameAt(std::size_t index);
    bool openChild(Frame &parent, const Entry &entry, Visitor &visitor, Result &result);
    bool reopenParent(Frame &parent, const Frame &child);
    void closeFrame(Frame &frame);
    void closeAll();
    bool refusedFilesystem(int fd, const struct stat &st, MountIdentity::Id mount, MountIdentity::Id parentMount,
                           bool isRoot, Refusal &why) const;

    Policy m_policy;
    bool m_systemMounts = true; // mountOf is the kernel's id itself
    // Frames are reused between folders and walks; their addresses stay put
    // while deeper ones are added.
    std::vector<std::unique_ptr<Frame>> m_frames;
    std::size_t m_depth = 0;
    std::size_t m_firstOpen = 0;
    std::string m_path;
    mutable std::string m_entryPath; // scratch for onRootFilesystem
    std::vector<char> m_readBuffer;
};
