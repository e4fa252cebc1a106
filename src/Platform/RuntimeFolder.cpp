/*
 * Checks a run-time folder by opening it without following links and testing owner and mode
 * through that descriptor. It then owns the descriptor until it is destroyed or moved from.
 */
#include "Platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString RuntimeFolder::ofProcess()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR");
}

RuntimeFolder RuntimeFolder::open(const QString &path, uid_t uid)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    const int fd =
        ::open(QFile::encodeName(QDir::cleanPath(path)).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st;
    // 077 masks every group and other bit, so a 0750 folder fails and a 0700 one passes. The
    // descriptor is closed on each rejection, so none leaks.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0) {
        ::close(fd);
        return {};
    }
    return RuntimeFolder(fd);
}

RuntimeFolder::RuntimeFolder(RuntimeFolder &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

RuntimeFolder &RuntimeFolder::operator=(RuntimeFolder &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        // The source is left at -1, so its destructor closes nothing.
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

RuntimeFolder::~RuntimeFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString RuntimeFolder::pathThroughDescriptor() const
{
    return isOpen() ? QStringLiteral("/proc/self/fd/%1").arg(m_fd) : QString();
}
