#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads a file that someone else may have made (a bundle's information list or
// icon) without trusting what lies at its path: the path is opened once,
// without waiting (a FIFO or a device there never blocks the open), and the
// descriptor itself must be a regular file before a byte is read. Nothing is
// checked by path first, so the entry cannot be swapped between a check and
// the read.
namespace RegularFile {

enum class Failure {
    None,
    // Nothing could be opened at the path (missing, unreadable, a dangling
    // link, a socket).
    CannotOpen,
    // It opened but is a folder, a FIFO or a device.
    NotRegular,
    // A regular file larger than the cap: none of it is read.
    TooLarge,
    // The read itself failed.
    ReadError,
};

struct Contents
{
    // The file's bytes; empty unless `failure` is None.
    QByteArray bytes;
    Failure failure = Failure::None;

    bool ok() const { return failure == Failure::None; }
    // True when a regular file was opened there, whether or not it could be read.
    bool isRegular() const { return failure == Failure::None || failure == Failure::TooLarge || failure == Failure::ReadError; }
};

// The bytes of the regular file at `path` (a link at the path is followed;
// what it leads to must be a regular file). Opens with O_RDONLY | O_NONBLOCK |
// O_CLOEXEC, fstats the descriptor and reads from it only, as many bytes as
// the descriptor reports: a file of a few hundred bytes allocates a few
// hundred bytes. A file larger than `cap` bytes fails with TooLarge and is not
// read; a file that shrinks while it is read gives the bytes that were there.
// Returns at once for a FIFO or device (NotRegular); never blocks on
// one, never reads past `cap`. Any thread.
Contents read(const QString &path, qint64 cap);

} // namespace RegularFile
