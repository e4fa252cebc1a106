#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <mutex>
#include <optional>

// The process table read from a proc file system (<procRoot>/<pid>/status,
// stat and exe). Every reader takes the proc root, the page size and the user
// whose processes it lists, so tests run on fixture trees.
namespace ProcessList {

// The fields of /proc/<pid>/stat that callers use.
struct StatFields
{
    QByteArray comm;            // between the first "(" and the last ")": may hold spaces, ")" and newlines
    char state = '?';
    qint32 ppid = 0;
    quint32 flags = 0;          // PF_* flags of the task
    quint64 utimeTicks = 0;     // user time, clock ticks
    quint64 stimeTicks = 0;     // system time, clock ticks
    qint32 threads = 0;         // num_threads
    std::optional<quint64> startTicks; // starttime, clock ticks after boot; nullopt when not a number
    quint64 virtualBytes = 0;   // vsize
    quint64 rssPages = 0;       // rss (negative values read as 0)
};

// Parses the text of a stat file. The name is taken up to the LAST ")" since
// the name itself may contain ")"; the numeric fields follow it. nullopt when
// the text is malformed or cut short.
std::optional<StatFields> parseStat(const QByteArray &text);

// The real user id of a status file's text: the first field of the line that
// begins with "Uid:". nullopt when there is no such line or its first field
// is not a decimal number that fits a user id.
std::optional<quint32> parseRealUid(const QByteArray &statusText);

// The real user id of this process. Any thread; never fails.
quint32 currentUserId();

// One process.
struct Entry
{
    qint32 pid = 0;
    QString name;               // basename of the executable, else the stat name (UTF-8 decoded)
    QString exePath;            // target of <pid>/exe, "" when unreadable (kernel threads, other users)
    quint64 rssBytes = 0;       // resident pages x page size
    quint64 virtualBytes = 0;
    qint32 threads = 0;
    bool kernelThread = false;  // a kernel thread: no user memory, no executable
};

// Reads one process; nullopt when its stat file is gone (the process ended) or
// cannot be parsed. `pageSize` 0 means the system's.
std::optional<Entry> readProcess(qint32 pid, const QString &procRoot = QStringLiteral("/proc"),
                                 long pageSize = 0);

// Lists the processes under `procRoot` (the all-digit folder names above 0)
// whose real user id is `realUid`, in ascending pid order; every process when
// `realUid` is nullopt. A process whose status shows no real user id, and one
// that ends or cannot be read while listing, is left out. Empty when the root
// cannot be listed. `pageSize` 0 means the system's. Any thread; reads only.
QList<Entry> list(const QString &procRoot, long pageSize, std::optional<quint32> realUid);

// The real user ids list() has read, kept from one listing to the next: a
// process's status file is the costliest file of the process to produce, and
// a sampler that lists every two seconds needs it only for processes it has
// not seen. An id read earlier holds while the process keeps its start time
// (a reused pid is another process) and the owner the proc file system shows
// for it (its effective user id, which setuid() and a set-user-id exec
// change). The same goes for the executable's path, the second costliest
// reading, which holds while the process keeps its start time and its stat
// name (an exec renames it). A process left out of a listing (another user's,
// or a kernel thread) is also remembered by its stat file's inode: the proc
// file system makes new inodes for a new process, so while the inode and its
// owner stay, it is the same process and stays out without its stat being
// read. Any thread; entries of processes gone are dropped at each listing.
class OwnerCache
{
public:
    // The cached real user id of `pid`, or nullopt when unknown or stale.
    std::optional<quint32> find(qint32 pid, quint64 startTicks, quint32 owner) const;
    // `statInode` is the inode of the process's stat file; `listed` whether
    // the listing keeps it.
    void store(qint32 pid, quint64 startTicks, quint32 owner, quint32 realUid, quint64 statInode, bool listed);
    // The stat file (inode, owner) of `pid` when it was seen and left out;
    // nullopt when it was listed or is unknown.
    struct StatIdentity
    {
        quint64 inode = 0;
        quint32 owner = 0;
    };
    std::optional<StatIdentity> leftOut(qint32 pid) const;
    // The cached executable path of `pid` ("" when it had none), or nullopt
    // when unknown or stale.
    std::optional<QString> findExecutable(qint32 pid, quint64 startTicks, const QByteArray &comm) const;
    void storeExecutable(qint32 pid, quint64 startTicks, const QByteArray &comm, const QString &path);
    // Drops every process not in `pids`.
    void keepOnly(const QList<qint32> &pids);
    qsizetype size() const;

private:
    struct Known
    {
        quint64 startTicks = 0;
        quint32 owner = 0;
        quint32 realUid = 0;
        quint64 statInode = 0;
        bool listed = false;
    };
    struct Executable
    {
        quint64 startTicks = 0;
        QByteArray comm;
        QString path;
    };
    mutable std::mutex m_lock;
    QHash<qint32, Known> m_known;
    QHash<qint32, Executable> m_executables;
};

// list() with `realUid` set, less kernel threads, the owners and executables
// of processes seen before taken from `cache` (and the new ones stored in
// it): the same result as list() while no process changes only its real user
// id, or its executable without its name. Reads each process's stat before
// its status; a process left out before and still the same (see OwnerCache)
// costs one stat(2) of its stat file. Any thread; reads only.
QList<Entry> list(const QString &procRoot, long pageSize, quint32 realUid, OwnerCache &cache);

} // namespace ProcessList
