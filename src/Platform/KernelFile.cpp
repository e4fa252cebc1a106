/*
 * Reads kernel pseudo-files with plain open and read calls until end of file or a byte limit. The
 * QString functions build on readEncoded in layers: read encodes the path, readLine keeps the
 * trimmed first line, and readInteger parses it. Each layer passes on nullopt from the one below.
 */
#include "Platform/KernelFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace KernelFile {

std::optional<QByteArray> readEncoded(const char *path, qsizetype limit)
{
    // O_CLOEXEC keeps the descriptor out of any child process the program starts.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray out;
    char buffer[4096];
    bool failed = false;
    while (out.size() < limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A read cut short by a signal is retried, not taken as failure.
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        if (n == 0)
            break;
        out.append(buffer, qsizetype(n));
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    // One read can overshoot the limit. With limit 10, a 4096-byte read leaves up to 4096 bytes,
    // and they are cut to 10.
    if (out.size() > limit)
        out.truncate(limit);
    return out;
}

std::optional<QByteArray> read(const QString &path, qsizetype limit)
{
    return readEncoded(QFile::encodeName(path).constData(), limit);
}

std::optional<QByteArray> readLine(const QString &path)
{
    auto bytes = read(path, 64 * 1024);
    if (!bytes)
        return std::nullopt;
    const qsizetype end = bytes->indexOf('\n');
    if (end >= 0)
        bytes->truncate(end);
    return bytes->trimmed();
}

std::optional<qint64> readInteger(const QString &path)
{
    const auto line = readLine(path);
    if (!line)
        return std::nullopt;
    bool ok = false;
    const qint64 value = line->toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace KernelFile
