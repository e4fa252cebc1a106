#include "Platform/VolumeCapacity.h"

#include <QFile>

#include <limits>
#include <sys/statfs.h>
#include <sys/statvfs.h>

namespace {

qint64 bytesOf(unsigned long long blocks, unsigned long long blockSize)
{
    // A block count times a block size cannot overflow on a real volume, but
    // a corrupt answer must not turn into a negative size.
    if (blockSize != 0 && blocks > quint64(std::numeric_limits<qint64>::max()) / blockSize)
        return std::numeric_limits<qint64>::max();
    return qint64(blocks * blockSize);
}

} // namespace

std::optional<VolumeCapacity> VolumeCapacity::read(const QString &path)
{
    struct statvfs info = {};
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return VolumeCapacity{bytesOf(info.f_blocks, info.f_frsize), bytesOf(info.f_bavail, info.f_frsize)};
}

std::optional<VolumeCapacity> VolumeCapacity::readStatfs(const QString &path)
{
    struct statfs info = {};
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    const unsigned long long blockSize = info.f_frsize ? info.f_frsize : info.f_bsize;
    return VolumeCapacity{bytesOf(info.f_blocks, blockSize), bytesOf(info.f_bavail, blockSize)};
}
