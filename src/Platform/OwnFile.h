#pragma once

#include <QByteArray>
#include <QString>

// The app's own small files in the user's folders (the settings file, the
// autostart entry). The user may have put a link at their place, to a file
// kept elsewhere (dotfile managers do): they are read and written through it.
// What lies there (or at the link's end) may also be no regular file at all:
// a FIFO would freeze the thread that opens it (or, opened without waiting,
// let through a writer waiting on it), a device's driver acts on an open,
// and a folder or a socket is not ours to overwrite. So what lies there is
// looked at through an O_PATH descriptor, which opens none of it; only a
// regular file is then opened, through that descriptor, and read; and nothing
// that is not a regular file is ever opened, nor replaced.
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

// The file at `path`, a link there followed. An O_PATH open and an fstat of
// that descriptor, then, for a regular file only, an open for reading
// (O_NONBLOCK) through it: its bytes when it is a regular file of at most
// `cap` bytes. A FIFO, a device or a socket is never opened, so never blocks
// and is never acted on; any thread.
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
// looked at; what was there is only looked at through an O_PATH descriptor,
// never opened. Any thread; blocks on the disk only.
Written write(const QString &path, const QByteArray &bytes);

// "a folder", "a FIFO", "a device", "a socket" or "a link" for a file type
// of st_mode; empty for a regular file. Pure.
QString kindOf(unsigned mode);

} // namespace OwnFile
