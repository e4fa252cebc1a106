#pragma once

#include <QByteArray>

#include <cstdlib>
#include <optional>

#include <limits.h>

// Paths as the bytes of their names on disk (a name need not be UTF-8), cut
// and joined by text alone; only realPath looks at the disk.
namespace BytePath {

// `p` without trailing slashes ("/" stays "/"). Pure.
inline QByteArray withoutTrailingSlashes(QByteArray p)
{
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}

// The folder part of `p`: "." for a bare name, "/" for an entry of the root. Pure.
inline QByteArray parentOf(const QByteArray &p)
{
    const qsizetype slash = p.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    if (slash == 0)
        return QByteArray("/");
    return p.left(slash);
}

// The last name of `p` (empty when it ends with "/"). Pure.
inline QByteArray baseNameOf(const QByteArray &p)
{
    return p.mid(p.lastIndexOf('/') + 1);
}

// `name` inside `dir`, with one separator between them. Pure.
inline QByteArray join(const QByteArray &dir, const QByteArray &name)
{
    return dir.endsWith('/') ? dir + name : dir + '/' + name;
}

// realpath(3) of `p`: every link resolved. None, with errno set, when a part
// of it cannot be resolved. Any thread.
inline std::optional<QByteArray> realPath(const QByteArray &p)
{
    char *resolved = ::realpath(p.constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    QByteArray out(resolved);
    std::free(resolved);
    return out;
}

} // namespace BytePath
