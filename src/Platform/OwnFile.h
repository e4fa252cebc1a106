#pragma once

#include <QByteArray>
#include <QString>

// The app's own small files in the user's folders (the settings file, the
// autostart entry). The user may have put a link at their place, to a file
// kept elsewhere (dotfile managers do): they are read and written through it.
// What lies there (or at the link's end) may also be no regular file at all:
// a FIFO would freeze the thread that opens it, and a folder, a device or a
// socket is not ours to overwrite. So the file is opened once, without
// waiting, and its descriptor must be a regular file before a byte is read;
// and nothing that is not a regular file is ever opened for writing or
// replaced.
namespace OwnFile {

enum class Found {
    Missing, // nothing there (a link that leads nowhere included)
    Regular, // a regular file
    NotRegular, // a folder, a FIFO, a device or a socket: left alone
    Unreadable, // it could not be opened or read, or is larger than allowed
};

struct Contents
{
    Found found = Found::Missing;
    QByteArray bytes; // the whole file, when found Regular
    QString kind; // NotRegular: "a folder", "a FIFO", "a device" or "a socket"
    QString error; // Unreadable: the system's reason
};

// The file at `path`, a link there followed. One open with O_RDONLY |
// O_NONBLOCK, then an fstat of that descriptor: its bytes when it is a
// regular file of at most `cap` bytes; nothing is read from anything else.
// Never blocks on a FIFO or device; any thread.
Contents read(const QString &path, qint64 cap);

struct Written
{
    bool ok = false;
    // What lay at the place before: Missing or Regular when the write was
    // tried; NotRegular or Unreadable when nothing was written.
    Found found = Found::Missing;
    QString kind; // NotRegular: as Contents::kind
    QString error; // on failure: the system's reason
};

// Writes `bytes` as the whole file at `path`, beside it first and renamed
// over it, so a reader never sees half of it. A link the user put at `path`
// is kept and the file it leads to is written. Fails, writing and replacing
// nothing, when what lies at the place is not a regular file or cannot be
// looked at; what was there is only ever opened without waiting. Any
// thread; blocks on the disk only.
Written write(const QString &path, const QByteArray &bytes);

// "a folder", "a FIFO", "a device", "a socket" or "a link" for a file type
// of st_mode; empty for a regular file. Pure.
QString kindOf(unsigned mode);

} // namespace OwnFile
