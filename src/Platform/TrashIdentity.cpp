#include "Platform/TrashIdentity.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

// realpath of the deepest existing folder of `path` (absolute, cleaned), then
// the components below it as written: those do not exist, so none is a link.
QByteArray canonicalPlace(const QByteArray &path)
{
    QByteArray head = path;
    QByteArray tail;
    for (;;) {
        if (char *resolved = ::realpath(head.constData(), nullptr)) {
            QByteArray out(resolved);
            std::free(resolved);
            if (out == "/")
                return tail.isEmpty() ? out : tail;
            return out + tail;
        }
        const qsizetype slash = head.lastIndexOf('/');
        if (slash < 0 || head == "/")
            return path;
        tail = head.mid(slash) + tail;
        head = slash == 0 ? QByteArray("/") : head.left(slash);
    }
}

// `path` made absolute and cleaned of ".", ".." and doubled or trailing
// slashes, byte for byte (a name need not be UTF-8).
QByteArray cleanAbsolute(const QByteArray &path)
{
    const QByteArray absolute = path.startsWith('/') ? path : QFile::encodeName(QDir::currentPath()) + '/' + path;
    QList<QByteArray> kept;
    for (const QByteArray &name : absolute.split('/')) {
        if (name.isEmpty() || name == ".")
            continue;
        if (name == "..") {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(name);
    }
    return '/' + kept.join('/');
}

} // namespace

TrashIdentity TrashIdentity::of(const QString &homeTrash)
{
    TrashIdentity identity;
    if (homeTrash.isEmpty())
        return identity;
    const QByteArray trash = cleanAbsolute(QFile::encodeName(homeTrash));
    identity.m_ids = PathRules::homeTrashFolders(trash.toStdString());
    for (const char *below : {"", "/files", "/info"})
        identity.m_canonical.append(canonicalPlace(trash + below));
    return identity;
}

bool TrashIdentity::isTrashFolder(dev_t device, ino_t inode) const
{
    return PathRules::isOneOf({device, inode}, m_ids);
}

QByteArray TrashIdentity::canonicalEntryPath(const QString &path)
{
    return canonicalEntryPath(QFile::encodeName(path));
}

QByteArray TrashIdentity::canonicalEntryPath(const QByteArray &path)
{
    const QByteArray clean = cleanAbsolute(path);
    if (clean == "/")
        return clean;
    const qsizetype slash = clean.lastIndexOf('/');
    const QByteArray folder = canonicalPlace(slash == 0 ? QByteArray("/") : clean.left(slash));
    return (folder == "/" ? QByteArray() : folder) + clean.mid(slash);
}
