#pragma once

#include "Models/Models.h"
#include "Platform/HomeFolders.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed places Smart Clean looks at, and how their written paths become
// real ones: a "~"-path goes through HomeFolders ("~/Library/Caches" is the
// cache folder, "~/Downloads" the user's download folder, "~/.Trash" the home
// trash's files), and an absolute path lives under the root folder.
class CleanTargets
{
public:
    struct Target
    {
        CleanCategory category;
        QString path;
    };

    // `root` is taken as given (tests pass fixture folders; "/" is the real
    // one). Never touches the filesystem.
    CleanTargets(HomeFolders folders, const QString &root);

    // The eight default targets, then the seven browser targets when asked, with
    // their paths expanded, in scan order. A target whose folder the user has
    // switched off (a user folder set to the home) is left out, as a folder
    // that does not exist would give nothing. Pure; any thread.
    QList<Target> scanTargets(bool includeBrowserData) const;

    // The folders the large-file search walks, expanded, in search order,
    // without switched-off ones and without those inside another of them (so
    // no file is found twice). Pure; any thread.
    QStringList largeFileRoots() const;

    // The expanded folder whose direct entries are whole browser profiles.
    QString browserProfilesFolder() const;

    // The user's Trash folder: "~/.Trash" expanded (the home trash's files).
    QString trashFolder() const;

    // The home trash (the folder holding files/ and info/), which no scan
    // offers and no fallback removes.
    QString homeTrash() const { return m_folders.homeTrash(); }

    // The real path of a written target path; nullopt for a switched-off user
    // folder (see HomeFolders::resolve). Pure; any thread.
    std::optional<QString> expand(const QString &path) const;

    // The tables as written.
    static const QList<Target> &defaultScanTargets();
    static const QList<Target> &browserCacheTargets();

private:
    HomeFolders m_folders;
    QString m_root;
};
