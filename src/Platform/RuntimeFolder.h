#pragma once

#include <QString>

#include <sys/types.h>

// The user's run-time folder (XDG_RUNTIME_DIR) is only a name someone set. It
// counts as the user's own only when it is a folder of theirs that nobody
// else may enter or write: otherwise another user could put files there
// first, fill it, or swap what the user puts there. What is checked is a
// descriptor of the folder itself, opened without following a link, and the
// folder is then used through that descriptor.
class RuntimeFolder
{
public:
    // The value of XDG_RUNTIME_DIR in the process environment; empty when
    // unset. Reads the environment only; any thread.
    static QString ofProcess();

    // The folder at `path`, held open (O_DIRECTORY | O_NOFOLLOW) when it is
    // an absolute path to a folder owned by `uid` with no permission bits
    // for group or others, told by fstat of that descriptor. Otherwise (an
    // empty or relative path, nothing there, a link, a file, another user's
    // folder, a folder open to others) nothing is held and isOpen() is
    // false. Opens only: never makes, changes nor follows anything; any
    // thread.
    static RuntimeFolder open(const QString &path, uid_t uid);

    RuntimeFolder() = default;
    RuntimeFolder(RuntimeFolder &&other) noexcept;
    RuntimeFolder &operator=(RuntimeFolder &&other) noexcept;
    RuntimeFolder(const RuntimeFolder &) = delete;
    RuntimeFolder &operator=(const RuntimeFolder &) = delete;
    ~RuntimeFolder();

    // True when the folder passed the check and is held.
    bool isOpen() const { return m_fd >= 0; }

    // A path that leads to the held folder itself, whatever is put at its
    // name since ("/proc/self/fd/<n>"), for calls that take only paths; empty
    // when nothing is held. Valid while this object lives; where /proc is not
    // mounted it leads nowhere, so the folder is then not used at all. Never
    // touches the file system.
    QString pathThroughDescriptor() const;

private:
    explicit RuntimeFolder(int fd)
        : m_fd(fd)
    {
    }

    int m_fd = -1;
};
