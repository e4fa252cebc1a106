/*
 * Sums the disk allocation under a path by walking folders depth-first from a stack of paths,
 * opening one folder at a time and adding st_blocks × 512 for each entry that is not a folder.
 */
#include "Platform/AllocatedTreeSize.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

int openFolder(const QByteArray &path)
{
    // O_NOFOLLOW makes a link to a folder fail to open, so links are never walked into.
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

qint64 AllocatedTreeSize::of(const QString &path, const Opener &open)
{
    const QByteArray root = QFile::encodeName(path);
    struct stat st = {};
    // lstat, so a link given as the root counts its own blocks.
    if (::lstat(root.constData(), &st) != 0)
        return 0;
    if (!S_ISDIR(st.st_mode))
        return qint64(st.st_blocks) * 512;

    qint64 total = 0;
    // An explicit list of folders and one descriptor open at a time: depth costs no
    // descriptors, so a deep tree cannot exhaust them.
    std::vector<QByteArray> pending{root};
    while (!pending.empty()) {
        QByteArray dirPath = std::move(pending.back());
        pending.pop_back();
        const int fd = open ? open(dirPath) : openFolder(dirPath);
        if (fd < 0)
            continue;
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        while (const struct dirent *e = ::readdir(dir)) {
            const char *name = e->d_name;
            // Skips "." and "..".
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            // DT_DIR is pushed without a stat; any other type, including an unknown one, is
            // decided by fstatat below.
            if (e->d_type == DT_DIR) {
                pending.push_back(dirPath + '/' + name);
                continue;
            }
            struct stat entry = {};
            // Looked up relative to the open descriptor, without following links.
            if (::fstatat(fd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(entry.st_mode))
                pending.push_back(dirPath + '/' + name);
            else
                total += qint64(entry.st_blocks) * 512;
        }
        ::closedir(dir);
    }
    return total;
}
