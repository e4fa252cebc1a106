#pragma once

#include "Models/Models.h"
#include "Platform/DeviceNumber.h"
#include "Platform/HomeFolders.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

// The App Uninstaller's engine: finds the installed applications, measures
// them and finds each one's leftovers. It keeps nothing between calls; make
// one wherever it is needed. Every operation reads the file system only,
// blocks its caller, never fails, never reports and may run on any thread at
// the same time as any other (callers keep them off the main thread: the
// async helpers below run them on the user-initiated pool).
//
// The folders it looks in keep their macOS spelling ("/Applications",
// "~/Library/Caches"): "~"-paths resolve through HomeFolders, absolute ones
// lie under Environment::rootFolder.
class AppUninstallerService
{
public:
    // What the engine reads of the machine. Empty members take the system's.
    struct Environment
    {
        // Where the absolute folders ("/Applications", "/Library/...",
        // "/Users/Shared/Library/...") lie; empty means "/".
        QString rootFolder;
        // The home and XDG variables "~"-paths resolve with; an empty home
        // means HomeFolders::Environment::system().
        HomeFolders::Environment home;
        // What the size walks compare to stay on one file system.
        DeviceNumber device;
    };

    // The folders searched for bundles, in order.
    static const QStringList &applicationRoots(); // "/Applications", "~/Applications", "/System/Applications"

    explicit AppUninstallerService(Environment environment = {});
    virtual ~AppUninstallerService();
    AppUninstallerService(const AppUninstallerService &) = default;
    AppUninstallerService &operator=(const AppUninstallerService &) = default;

    // Every direct entry of the three application roots whose name ends with
    // ".app" (letter case counts; a plain file so named too), one record per
    // entry: name = the entry's name with every ".app" removed ("Foo.app.app"
    // gives "Foo"), path = root + "/" + name on disk, size = calculateDirSize
    // of it (a file or a link measures 0), iconPath = path, bundleIdentifier
    // = CFBundleIdentifier of its Contents/Info.plist (XML or binary), absent
    // when the bundle, the list or the key is missing or empty. Each record
    // has a new id; the same bundle in two roots gives two records. Sorted by
    // size, largest first, equal sizes in root order, then listing order. A
    // root that cannot be listed is skipped; names that are not UTF-8 are
    // skipped (no path could name them again). Empty when nothing is found.
    virtual QList<InstalledApp> getInstalledApps() const;

    // The leftovers of `app` in the twenty locations of AppLeftoverLocations,
    // in their order: each direct entry (hidden ones included) whose name
    // AppNameMatcher matches gives one item of the location's type and rating,
    // measured with calculateSize, and is dropped when that is 0 or less.
    // Never offered: an entry that is or holds the Trash, an entry that is
    // (or holds) one of the searched locations themselves (the autostart
    // folder inside the config folder), and names that are not UTF-8; a
    // location that resolves to the same folder as an earlier one is listed
    // once. Missing or unreadable locations are skipped. Sorted by size,
    // largest first, equal sizes in search order. Empty when nothing matches.
    virtual QList<AppFileItem> findRelatedFilesDetailed(const InstalledApp &app) const;

    // calculateDirSize of the bundle at app.path, measured now, plus the
    // sizes of every item findRelatedFilesDetailed(app) returns.
    virtual qint64 totalAppSize(const InstalledApp &app) const;

    // The paths of findRelatedFilesDetailed(app), in its order.
    virtual QStringList findRelatedFiles(const InstalledApp &app) const;

    // Where a literal folder lies on this machine: "~"-paths by HomeFolders
    // over the environment's home (nullopt for a user folder switched off),
    // absolute ones under rootFolder. Pure text; any thread.
    std::optional<QString> place(const QString &literal) const;

    // The logical sizes (AppSizeWalk), on this environment's device numbers.
    qint64 calculateDirSize(const QString &path) const;
    qint64 calculateSize(const QString &path) const;

    const Environment &environment() const { return m_env; }

    // Runs service->getInstalledApps() on the user-initiated pool and hands
    // the list to `deliver` on the main thread, only while `owner` lives.
    // Main thread only; returns at once. Stale runs are the caller's to drop
    // (a RunGuard ticket checked inside `deliver`).
    static void getInstalledAppsAsync(std::shared_ptr<const AppUninstallerService> service, QObject *owner,
                                      std::function<void(QList<InstalledApp>)> deliver);
    // The same for service->findRelatedFilesDetailed(app).
    static void findRelatedFilesDetailedAsync(std::shared_ptr<const AppUninstallerService> service,
                                              QObject *owner, InstalledApp app,
                                              std::function<void(QList<AppFileItem>)> deliver);

private:
    Environment m_env;
};
