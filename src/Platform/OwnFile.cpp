#include "Platform/OwnFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OwnFile {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Looks at what lies at `path` through an O_PATH descriptor: that opens
// nothing of the file itself, so a FIFO's waiting writer is not let through
// and a device's driver is never called. Only a regular file is then opened,
// for reading (`forReading`), through that same descriptor, so what is read
// is what was looked at.
Contents look(const QString &path, int extraFlags, bool forReading, Descriptor &descriptor, struct stat &st)
{
    Contents out;
    Descriptor place;
    place.fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC | extraFlags);
    if (place.fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            out.found = Found::Missing;
        } else {
            out.found = Found::Unreadable;
            out.error = systemError(error);
        }
        return out;
    }
    if (::fstat(place.fd, &st) != 0) {
        out.found = Found::Unreadable;
        out.error = systemError(errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.found = Found::NotRegular;
        out.kind = kindOf(st.st_mode);
        return out;
    }
    out.found = Found::Regular;
    if (!forReading)
        return out;
    const int readFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const QByteArray reopen = "/proc/self/fd/" + QByteArray::number(place.fd);
    descriptor.fd = ::open(reopen.constData(), readFlags);
    // Without /proc the path is opened again: only what was swapped in since
    // the look can then be opened (still without waiting), and the identity
    // check below refuses it.
    if (descriptor.fd < 0 && errno == ENOENT)
        descriptor.fd = ::open(QFile::encodeName(path).constData(), readFlags | extraFlags);
    struct stat opened;
    if (descriptor.fd < 0 || ::fstat(descriptor.fd, &opened) != 0) {
        out.found = Found::Unreadable;
        out.error = systemError(errno);
        return out;
    }
    if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
        out.found = Found::Unreadable;
        out.error = QStringLiteral("it changed while it was opened");
    }
    return out;
}

} // namespace

QString kindOf(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG: return {};
    case S_IFDIR: return QStringLiteral("a folder");
    case S_IFIFO: return QStringLiteral("a FIFO");
    case S_IFSOCK: return QStringLiteral("a socket");
    case S_IFLNK: return QStringLiteral("a link");
    default: return QStringLiteral("a device");
    }
}

Contents read(const QString &path, qint64 cap)
{
    Descriptor descriptor;
    struct stat st;
    Contents out = look(path, 0, true, descriptor, st);
    if (out.found != Found::Regular)
        return out;
    if (st.st_size > cap) {
        out.found = Found::Unreadable;
        out.error = QStringLiteral("larger than %1 bytes").arg(cap);
        return out;
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(descriptor.fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.found = Found::Unreadable;
            out.error = systemError(errno);
            return out;
        }
        if (n == 0)
            break; // it shrank meanwhile: what was there
        got += n;
    }
    bytes.truncate(got);
    out.bytes = bytes;
    return out;
}

Written write(const QString &path, const QByteArray &bytes)
{
    // A link the user placed is followed to the file it names; that file is
    // then looked at without following anything further, so what is checked
    // is what gets replaced.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    Written out;
    {
        Descriptor descriptor;
        struct stat st;
        const Contents there = look(target, O_NOFOLLOW, false, descriptor, st);
        out.found = there.found;
        out.kind = there.kind;
        out.error = there.error;
        if (there.found == Found::NotRegular || there.found == Found::Unreadable)
            return out;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        out.error = file.errorString();
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace OwnFile
