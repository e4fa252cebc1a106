/*
 * Builds volume records with a new id. Used bytes are total minus available (500 and 120 give
 * 380), and the icon follows the startup flag.
 */
#include "Models/DiskVolume.h"

DiskVolume::DiskVolume()
    : id(QUuid::createUuid())
{
}

DiskVolume::DiskVolume(QString name_, QString path_, qint64 total, qint64 available, bool startup)
    : id(QUuid::createUuid()),
      name(std::move(name_)),
      path(std::move(path_)),
      totalBytes(total),
      usedBytes(total - available),
      availableBytes(available),
      isStartupDisk(startup),
      icon(startup ? QStringLiteral("internaldrive.fill") : QStringLiteral("externaldrive.fill"))
{
}
