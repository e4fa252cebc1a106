#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <vector>

// One trash (a folder holding files/ and info/) held open by descriptors for
// a run of moves, so that every record and rename of the run lands in the
// folders that were checked, whatever their paths lead to later: a link put
// in a folder's place is never followed. Each folder is opened from the one
// above it (openat with O_NOFOLLOW, so no name on the way is a link), made
// when missing, and checked on its descriptor: a folder, and the user's
// own where today's rules ask it (files, info, a volume's per-user trash).
//
// Not copyable (it owns the descriptors); moved freely. Any thread, one at a
// time.
class TrashFolder
{
public:
    // Holds nothing.
    TrashFolder() = default;
    ~TrashFolder();
    TrashFolder(TrashFolder &&other) noexcept;
    TrashFolder &operator=(TrashFolder &&other) noexcept;
    TrashFolder(const TrashFolder &) = delete;
    TrashFolder &operator=(const TrashFolder &) = delete;

    // The home trash at `trash` (absolute). The folders above it and the
    // trash folder itself are the user's own and are reached as their path
    // leads (a linked data folder is the user's choice): resolved once,
    // then opened level by level from "/", the missing ones made 0700. Its
    // files and info are made when missing and must be real folders owned
    // by the user. Not held when any of it fails; `why` then says why, as
    // "<trash>/files: the Trash folder is a symbolic link" (or "…belongs to
    // another user", "<folder>: <error>", a file there "…: Not a directory").
    // Blocks on the disk; never follows a link at files or info, and makes
    // only what is missing.
    static TrashFolder openHome(const QByteArray &trash, QString *why);

    // The trash on the volume whose top folder is `topdir` (as the caller
    // spells it; its own links resolved once): `topdir`/.Trash/<uid> when
    // .Trash is a real folder with the sticky bit, else `topdir`/.Trash-<uid>,
    // each with its files and info, made (0700) when missing and held only
    // when it is a real folder owned by the user. Not held when neither can
    // be used. Blocks on the disk; never follows a link below `topdir`, and
    // makes only what is missing.
    static TrashFolder openTopdir(const QByteArray &topdir);

    // Whether the trash is held (the descriptors below are valid).
    bool isHeld() const { return !m_levels.empty(); }
    // The trash folder's path as it was reached ("<top>/.Trash-1000"), for
    // the paths a move reports and its messages. Empty when not held.
    const QByteArray &path() const { return m_path; }
    // The descriptors of files/ and info/ (O_PATH), valid while held.
    int files() const;
    int info() const;

    // Whether the name of the trash's folder that could be swapped under a
    // move still leads to the very folder held, by device and inode, never
    // following a link: the user's own trash folder in a volume's top or in
    // its shared .Trash (where others may rename it), the home trash's files
    // (where the items go; no one else reaches into the home trash). False
    // once it was renamed away or had something else put in its place. One
    // fstatat; reads only.
    bool stillInPlace() const;

private:
    struct Level
    {
        int fd = -1;
        int parent = -1; // index of the level holding it; -1 where the chain starts
        QByteArray name;
        dev_t device = 0;
        ino_t inode = 0;
        mode_t mode = 0;
    };

    void close();
    // Takes `fd` (or fails on -1) as where the chain starts. False with
    // errno set.
    bool start(int fd);
    // Opens `name` in the last level, made first when `make`, as the next
    // level; `mine`: it must be the user's own. Empty, or why not, told of
    // `shown` (the folder's path).
    QString descend(const QByteArray &name, bool make, bool mine, const QByteArray &shown);
    // The same in the level at index `parent`.
    QString descendFrom(int parent, const QByteArray &name, bool make, bool mine, const QByteArray &shown);
    // Closes the levels past the first `count`.
    void keepLevels(size_t count);
    // Takes files/ and info/ of the last level (m_path), files then info
    // as the last two levels. Empty, or why not.
    QString holdFilesAndInfo();

    std::vector<Level> m_levels;
    QByteArray m_path;
    size_t m_watched = 0; // the level whose name stillInPlace looks at
};
