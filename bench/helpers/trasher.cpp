// Our side of the Trash comparison: the files named on the command line moved
// to the Trash as one batch, through the call the app's clean, uninstall and
// deletions use (TrashBatch::move), in a process of its own, so that it is
// started and timed exactly as `gio trash` beside it is.
//
//     bench_trasher FILE...   prints "<moved> <failed>"; exits 1 when one failed

#include "Platform/Trash.h"
#include "Platform/TrashBatch.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    TrashBatch moves(Trash::homeTrashFolder());
    int moved = 0;
    for (int i = 1; i < argc; ++i)
        moved += moves.move(QFile::decodeName(argv[i])).ok ? 1 : 0;
    std::printf("%d %d\n", moved, argc - 1 - moved);
    return moved == argc - 1 ? 0 : 1;
}
