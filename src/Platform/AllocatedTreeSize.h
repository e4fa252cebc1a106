#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// Bytes allocated on disk (st_blocks x 512) by the files under a folder:
// hidden files included, symbolic links never followed (a link counts its
// own blocks), folders themselves adding nothing, and a branch that cannot be
// opened or an entry that cannot be examined passed over. 0 when nothing
// exists at the path; the allocated size of the item itself when it is not a
// folder.
class AllocatedTreeSize
{
public:
    // Opens a folder for listing; returns a descriptor or -1. A seam for
    // tests: as root every folder opens, so a refusal has to be faked.
    using Opener = std::function<int(const QByteArray &path)>;

    static qint64 of(const QString &path, const Opener &open = {});
};
