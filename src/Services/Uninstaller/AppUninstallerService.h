#pragma once

#include "Models/AppFileItem.h"
#include "Models/InstalledApp.h"
#include "Platform/HomeFolders.h"
#include "Platform/MountIdentity.h"
#include "Platform/PrivilegedRemoval.h"
#include "Platform/Trash.h"
#include "Platform/TrashBatch.h"
#include "Services/Uninstaller/RemovalError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class RemovalAllowList;

// The App Uninstaller's engine: finds the installed applications, measures
// them and finds each one's leftovers, and removes applications and chosen
// leftovers. It keeps nothing between calls; make one wherever it is needed.
// The searches read the file system only, block their caller, never fail,
// never report and may run on any thread at the same time as any other
// (callers keep them off the main thread: the async helpers below run them
// on the user-initiated pool). The removals block too, for as long as the
// user takes to answer an administrator prompt.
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
        // How the size walks tell mounts apart to stay on one.
        MountIdentity mounts;

        // The home the removal allow-list is rooted at; empty: the home of
        // this process's user in the user database (never $HOME).
        QString accountHome;
        // The temporary folder the allow-list admits; empty: QDir::tempPath().
        QString tempFolder;
        // Moves one item to the Trash through `moves`, the removal call's one
        // batch (into the home trash of `home`, the mounts read and the home
        // trash checked once for all its moves); the move's result. Called on
        // the thread of that call. Default: the batch's own move, which refuses
        // what is or holds a mount point.
        std::function<Trash::Result(TrashBatch &moves, const QString &path)> moveToTrash = &TrashBatch::move;
        // Runs pkexec for an administrator removal; empty: PrivilegedRemoval::runTool.
        PrivilegedRemoval::Runner runner;
        // The helper pkexec runs; empty: PrivilegedRemoval::defaultHelperPath().
        QString helperPath;
        // Why pkexec must not run the helper (nullopt: it may); empty:
        // PrivilegedRemoval::whyNotTrusted. A helper that a user could
        // change would run as root with whatever they put there.
        std::function<std::optional<QString>(const QString &helper)> helperFault;
    };

    // The folders searched for bundles, in order.
    static const QStringList &applicationRoots(); // "/Applications", "~/Applications", "/System/Applications"

    AppUninstallerService();
    explicit AppUninstallerService(Environment environment);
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
    // An item found in a folder every program shares (the cache, config and
    // data homes and autostart) by a loose match is marked looseMatch.
    // Never offered: an entry that is, holds or lies inside a trash, one that is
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

    // The chosen leftovers `items`, in order: an item rated unsafe, one not
    // below an allowed root (mayMoveToTrash), and one of which nothing exists
    // at its path (a dangling link exists) are skipped; the others move to
    // the Trash whatever their names hold, and one that does not move is
    // removed with administrator rights when isPathAllowed admits its path
    // (never when it is or holds a trash, or is or holds a mount point, which
    // the helper would refuse as well). Each item that does not go is logged
    // once with its path and why (an item already gone at info level, for it
    // may have left with its application). Returns the sum of the recorded
    // sizes of the items that went (never measured again); a failure only
    // leaves it smaller. Blocks; any thread; never throws.
    virtual qint64 deleteFiles(const QList<AppFileItem> &items) const;

    // Moves the bundle at app.path to the Trash; when that fails and the
    // path is allowed, removes it with administrator rights (an error, never
    // a prompt, when the helper is not root's alone: see
    // Environment::helperFault; the reason is logged). Then moves each
    // of `relatedFiles` that mayMoveToTrash admits, exists and is not rated
    // unsafe to the Trash; one that does not move is logged with its path
    // and why, and never removed with administrator rights.
    // Returns nullopt when the bundle went; otherwise the error of the move
    // (bundle path not allowed, or the bundle is or holds a mount point: "<mount
    // point>: Device or resource busy") or of the administrator removal, and
    // the leftovers are left alone. A leftover rated unsafe ("Keep") or marked
    // looseMatch is never moved by an uninstall: the search behind it matches
    // short names loosely and the user never saw the list. Blocks; any thread.
    virtual std::optional<RemovalError> uninstallApp(const InstalledApp &app,
                                                     const QList<AppFileItem> &relatedFiles) const;

    // The allow-list of the removals (see RemovalAllowList) over this
    // environment's account home, XDG variables, temporary folder and root:
    // the text rules on `path` as given, and the roots on `path` with the
    // links of its folder resolved (RemovalAllowList::withFolderResolved),
    // as the helper compares it. Reads the file system for the links alone;
    // any thread (the roots are worked out once, on first use).
    bool isPathAllowed(const QString &path) const;

    // Where a literal folder lies on this machine: "~"-paths by HomeFolders
    // over the environment's home (nullopt for a user folder switched off),
    // absolute ones under rootFolder. Pure text; any thread.
    std::optional<QString> place(const QString &literal) const;

    // The logical sizes (AppSizeWalk), on this environment's mounts.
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
    // The outcome of one administrator removal.
    struct AdminRemoval
    {
        bool ran = false;                 // false: refused by the allow-list, nothing asked
        std::optional<RemovalError> error; // set when it was asked for and did not remove
    };
    AdminRemoval deleteWithAdmin(const QString &path) const;
    // `path` as the helper is given it (its folder's links resolved), or
    // nullopt when the allow-list refuses it.
    std::optional<QString> adminPath(const QString &path) const;
    // True when `path` may go to the Trash: it lies below an allowed root
    // (its folder's links resolved, as the helper would compare it), whatever
    // characters it holds (RemovalAllowList::mayMoveToTrash).
    bool mayMoveToTrash(const QString &path) const;
    const RemovalAllowList &allowList() const;

    Environment m_env;
    struct Lazy;
    std::shared_ptr<Lazy> m_lazy;
};
