/*
 * Builds installed-app records, each with a fresh random id, and copies a record with a new size
 * while keeping its id.
 */
#include "Models/InstalledApp.h"

InstalledApp::InstalledApp()
    : id(QUuid::createUuid())
{
}

InstalledApp::InstalledApp(QString name, QString path, qint64 size, std::optional<QString> iconPath,
                           std::optional<QString> bundleIdentifier)
    : id(QUuid::createUuid())
    , name(std::move(name))
    , path(std::move(path))
    , size(size)
    , iconPath(std::move(iconPath))
    , bundleIdentifier(std::move(bundleIdentifier))
{
}

InstalledApp InstalledApp::withSize(qint64 newSize) const
{
    // The copy keeps `id`, so a selection held as a set of ids still matches the resized record.
    InstalledApp copy = *this;
    copy.size = newSize;
    return copy;
}
