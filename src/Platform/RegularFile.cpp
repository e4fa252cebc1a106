/*
 * Opens the path once without blocking and fstats the descriptor. It refuses anything that is not
 * a regular file or whose size is over the cap, then reads the reported size, retrying on EINTR.
 * The Descriptor guard closes the descriptor on every return.
 */
#include "Platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

Contents read(const QString &path, qint64 cap)
{
    Contents out;
    const QByteArray encoded = QFile::encodeName(path);
    // A path that encodes to nothing, such as an empty QString, fails as CannotOpen without a call
    // to open().
    if (encoded.isEmpty()) {
        out.failure = Failure::CannotOpen;
        return out;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const Descriptor file{::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        out.failure = Failure::CannotOpen;
        return out;
    }
    struct stat st;
    if (::fstat(file.fd, &st) != 0) {
        out.failure = Failure::CannotOpen; // nothing known of what was opened
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.failure = Failure::NotRegular;
        return out;
    }
    // A size equal to the cap is still read.
    if (st.st_size > cap) {
        out.failure = Failure::TooLarge;
        return out;
    }
    const qsizetype size = qsizetype(st.st_size);
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    // The loop reads at most the size fstat reported, so bytes a file gains while it is read are
    // never taken. A read of 0 means end of file.
    while (done < size) {
        const ssize_t n = ::read(file.fd, bytes.data() + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.failure = Failure::ReadError;
            return out;
        }
        if (n == 0)
            break;
        done += n;
    }
    // A file that shrank mid-read keeps only the bytes actually read.
    bytes.truncate(done);
    out.bytes = std::move(bytes);
    return out;
}

} // namespace RegularFile
