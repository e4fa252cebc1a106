#pragma once

#include <QByteArray>

#include <functional>
#include <string_view>
#include <sys/types.h>

// The device number that the walks which must stay on one file system
// (removals, and the size walks of what is about to be removed) compare
// between an entry and the folder they started at. By default it is the
// st_dev the system reported for the entry. A test maps a folder of its
// fixture tree to a number of its own, so that the folder stands for a file
// system mounted there without mounting anything.
struct DeviceNumber
{
    // Given an entry's full path (as the walk spells it: the path it was
    // started with, then "/" and the names below) and the st_dev reported for
    // it, the number to compare. Empty: the reported number.
    std::function<dev_t(const QByteArray &path, dev_t reported)> map;

    // The number to compare for `path`; any thread; never touches the disk.
    dev_t of(const QByteArray &path, dev_t reported) const { return map ? map(path, reported) : reported; }
    // The same for a path given as bytes; copies them only when mapped.
    dev_t of(std::string_view path, dev_t reported) const
    {
        return map ? map(QByteArray(path.data(), qsizetype(path.size())), reported) : reported;
    }
};
