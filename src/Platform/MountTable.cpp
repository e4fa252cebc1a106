/*
 * Turns the text of /proc/self/mountinfo into a list of mounts and answers path questions against
 * it. read opens the file, or rewinds a descriptor, reads it whole and passes the bytes to parse.
 * parse splits each line into fields at single spaces, finds the "-" separator, decodes octal
 * escapes and keeps the lines that hold a valid record. mountAtOrBelow and mountIdOf compare
 * canonical paths with mount points at separators, through PathRules::isAtOrBelow.
 */
#include "Platform/MountTable.h"

#include "Platform/PathRules.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool parseNumber(QByteArrayView text, std::uint64_t &out)
{
    // The 19-digit cap keeps value * 10 + digit from overflowing: the largest 19-digit number is
    // below 2^64. On failure `out` is left untouched.
    if (text.isEmpty() || text.size() > 19)
        return false;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + std::uint64_t(c - '0');
    }
    out = value;
    return true;
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

QByteArray unescaped(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // `i + 3 < size` makes sure three characters follow the backslash. "\040" decodes as 0*64
        // + 4*8 + 0 = 32, a space.
        if (c == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2])
            && isOctal(field[i + 3])) {
            const int code = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // A byte, and never a NUL: a NUL cannot be part of a path.
            if (code > 0 && code < 256) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The fields of one line, split at single spaces (the table escapes every
// space inside a field).
QList<QByteArrayView> fieldsOf(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    // The loop runs one step past the end so the last field is flushed. `i > start` drops the
    // empty fields left by consecutive spaces.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            if (i > start)
                fields.append(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

} // namespace

MountTable MountTable::parse(QByteArrayView bytes)
{
    MountTable table;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // A last line without a newline ends at the end of the bytes.
        if (end < 0)
            end = bytes.size();
        const QList<QByteArrayView> fields = fieldsOf(bytes.sliced(start, end - start));
        start = end + 1;
        // id parent major:minor root mount-point options [optional...] - type source super
        qsizetype dash = -1;
        // The search starts at index 6, after the six fixed fields, because the optional fields
        // vary in number before the dash.
        for (qsizetype i = 6; i < fields.size(); ++i) {
            if (fields[i] == "-") {
                dash = i;
                break;
            }
        }
        // A type must follow the dash; lines without one are skipped, and so are truncated or
        // foreign lines.
        if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size())
            continue;
        Mount mount;
        if (!parseNumber(fields[0], mount.id) || !parseNumber(fields[1], mount.parentId))
            continue;
        mount.root = unescaped(fields[3]);
        mount.mountPoint = unescaped(fields[4]);
        if (!mount.mountPoint.startsWith('/') || mount.mountPoint.contains('\0'))
            continue;
        // "/mnt/x/" becomes "/mnt/x", so exact comparisons with canonical paths can match. "/" is
        // kept at its size of 1.
        while (mount.mountPoint.size() > 1 && mount.mountPoint.endsWith('/'))
            mount.mountPoint.chop(1);
        mount.fileSystem = unescaped(fields[dash + 1]);
        table.m_mounts.append(std::move(mount));
    }
    return table;
}

MountTable MountTable::read(const char *path)
{
    // O_CLOEXEC keeps the descriptor from leaking into child processes. If the file cannot be
    // opened, an empty table is returned.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    MountTable table = read(fd);
    ::close(fd);
    return table;
}

MountTable MountTable::read(int fd)
{
    // The descriptor is rewound, so one that has been read before yields the whole table again; if
    // the seek fails, the table is empty.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return {};
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // Reads interrupted by a signal are retried. Any other error ends the loop like end of
        // file, and whatever bytes came before it are still parsed.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    return parse(bytes);
}

bool MountTable::isAtOrBelow(const QByteArray &inner, const QByteArray &outer)
{
    return PathRules::isAtOrBelow(std::string_view(inner.constData(), size_t(inner.size())),
                                  std::string_view(outer.constData(), size_t(outer.size())));
}

std::optional<QByteArray> MountTable::mountAtOrBelow(const QByteArray &canonicalPath) const
{
    // The exact match is searched first, so an entry that is itself a mount point wins over an
    // earlier mount listed below it.
    for (const Mount &mount : m_mounts) {
        if (mount.mountPoint == canonicalPath)
            return mount.mountPoint;
    }
    for (const Mount &mount : m_mounts) {
        if (isAtOrBelow(mount.mountPoint, canonicalPath))
            return mount.mountPoint;
    }
    return std::nullopt;
}

std::uint64_t MountTable::mountIdOf(const QByteArray &canonicalPath) const
{
    std::uint64_t id = 0;
    qsizetype longest = -1;
    for (const Mount &mount : m_mounts) {
        // ">=" lets a later mount at the same point win, since it is stacked on top. For example,
        // with "/" as id 1 and "/home" as id 5, "/home/u" gives 5.
        if (isAtOrBelow(canonicalPath, mount.mountPoint) && mount.mountPoint.size() >= longest) {
            longest = mount.mountPoint.size();
            id = mount.id;
        }
    }
    return id;
}
