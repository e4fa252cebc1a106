#include "Services/Uninstaller/AppSizeWalk.h"

#include "Platform/TreeWalker.h"

#include <QFile>

#include <sys/stat.h>

namespace AppSizeWalk {

qint64 calculateDirSize(const QString &path, const MountIdentity &mounts)
{
    TreeWalker::Policy policy;
    policy.skipHidden = false;
    policy.maxEntries = kMaxEntries;
    policy.sameFilesystem = true;
    policy.followRootLink = false;
    policy.stat = TreeWalker::Stat::All;
    policy.mountOf = TreeWalker::mountSeam(mounts);
    qint64 total = 0;
    TreeWalker walker(std::move(policy));
    walker.walk(QFile::encodeName(path), [&total, &walker](const TreeWalker::Entry &entry) {
        // A file mounted over one below the path is another mount's bytes.
        if (entry.stat && (entry.kind == TreeWalker::Kind::Folder || walker.onRootFilesystem(entry)))
            total += qint64(entry.stat->st_size);
        return entry.kind == TreeWalker::Kind::Folder ? TreeWalker::Answer::Enter : TreeWalker::Answer::Skip;
    });
    // A root that is missing, not a folder or unreadable hands nothing over.
    return total;
}

qint64 calculateSize(const QString &path, const MountIdentity &mounts)
{
    const QByteArray bytes = QFile::encodeName(path);
    struct stat st;
    if (::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return calculateDirSize(path, mounts);
    if (::lstat(bytes.constData(), &st) != 0)
        return 0;
    return qint64(st.st_size);
}

} // namespace AppSizeWalk
