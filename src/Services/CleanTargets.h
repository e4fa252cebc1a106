#pragma once

#include "Models/Models.h"

#include <QList>
#include <QString>
#include <QStringList>

// The fixed places Smart Clean looks at, and how their written paths become
// real ones: "~" is the home folder, absolute paths live under the root folder,
// and "~/.Trash" is the platform's own user Trash folder.
class CleanTargets
{
public:
    struct Target
    {
        CleanCategory category;
        QString path;
    };

    // `home`, `root` and `trash` are taken as given (tests pass fixture folders).
    CleanTargets(const QString &home, const QString &root, const QString &trash);

    // The eight default targets, then the seven browser targets when asked, with
    // their paths expanded, in scan order.
    QList<Target> scanTargets(bool includeBrowserData) const;

    // The folders the large-file search walks, expanded, in search order.
    QStringList largeFileRoots() const;

    // The expanded folder whose direct entries are whole browser profiles.
    QString browserProfilesFolder() const;

    // The real path of a written target path.
    QString expand(const QString &path) const;

    // The tables as written.
    static const QList<Target> &defaultScanTargets();
    static const QList<Target> &browserCacheTargets();

private:
    QString m_home;
    QString m_root;
    QString m_trash;
};
