/*
 * Lists installed application bundles, finds their leftovers, measures them and removes them.
 * getInstalledApps reads each application root and builds an InstalledApp with its size and bundle
 * identifier. findRelatedFilesDetailed turns each leftover location into a real folder through
 * HomeFolders or place(), lists it, and grades each entry with an AppNameMatcher. It filters out
 * folders it searched itself, trash and zero-size entries, then sorts by size. Removal moves items
 * to the Trash through one TrashBatch per call, falling back to a privileged helper only for paths
 * that the lazily built RemovalAllowList accepts.
 */
#include "Services/Uninstaller/AppUninstallerService.h"

#include "Platform/Bundle.h"
#include "Platform/Dispatch.h"
#include "Platform/Log.h"
#include "Platform/StrictUtf8.h"
#include "Platform/TrashBatch.h"
#include "Platform/TreeWalker.h"
#include "Services/Uninstaller/AppLeftoverLocations.h"
#include "Services/Uninstaller/AppNameMatcher.h"
#include "Services/Uninstaller/AppSizeWalk.h"
#include "Services/Uninstaller/RemovalAllowList.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <mutex>
#include <unistd.h>

#include <sys/stat.h>

namespace {

QString joined(const QString &folder, const QString &name)
{
    // Avoids a doubled separator: "/" with "x" gives "/x", and "/Applications" with "A.app" gives
    // "/Applications/A.app".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The identifier an application bundle declares, when it declares one. The
// bundle reads its list through one descriptor that must be a regular file,
// so a FIFO or device there is passed over, never waited on.
std::optional<QString> bundleIdentifier(const QString &bundlePath)
{
    const std::optional<Bundle> bundle = Bundle::open(bundlePath);
    if (!bundle)
        return std::nullopt;
    const QString identifier = bundle->identifier();
    // An empty declared identifier counts as none, so searchTerms falls back to the lower-cased
    // name.
    if (identifier.isEmpty())
        return std::nullopt;
    return identifier;
}

// True when `path` is `folder` or an ancestor of it (textually, at a separator).
bool isOrHolds(const QString &path, const QString &folder)
{
    // The separator check keeps prefixes honest: "/h/Library" holds "/h/Library/Caches", but
    // "/h/Lib" does not hold "/h/Library".
    return folder == path || folder.startsWith(path + QLatin1Char('/'));
}

// Whether anything, a dangling link included, is at `path`.
bool exists(const QString &path)
{
    struct stat st;
    // lstat, not stat, so a link counts as present even when its target is gone.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

const Logger &uninstallerLogger()
{
    static const Logger log = Log::category(QStringLiteral("app-uninstaller"));
    return log;
}

// The names of the direct entries of the folder at `path`, in listing order,
// hidden ones included. A link at `path` is not followed, and nothing below
// it is examined. Names that are not valid UTF-8 are left out and logged: a
// path built from a lossy decoding would name another file. Empty when
// nothing is there; a link or a file there, and a folder that cannot be
// listed, are logged and give nothing either. Any thread.
QStringList listFolder(const QString &path)
{
    TreeWalker::Policy policy;
    // Only names are needed, so no entry is examined; answering Skip keeps the walk to the one
    // level.
    policy.stat = TreeWalker::Stat::None;
    QStringList names;
    int undecodable = 0;
    const TreeWalker::Result result = TreeWalker(policy).walk(QFile::encodeName(path), [&](const TreeWalker::Entry &entry) {
        const QByteArrayView bytes(entry.name.data(), qsizetype(entry.name.size()));
        if (const std::optional<QString> name = decodeStrictUtf8(bytes))
            names.append(*name);
        else
            ++undecodable;
        return TreeWalker::Answer::Skip;
    });
    if (result.end == TreeWalker::End::RootUnreadable)
        uninstallerLogger().error(QStringLiteral("Could not list %1").arg(path));
    else if (result.end == TreeWalker::End::RootNotFolder)
        uninstallerLogger().info(QStringLiteral("Passed over %1: not a folder (a link there is not followed)").arg(path));
    if (undecodable > 0)
        uninstallerLogger().info(QStringLiteral("Passed over %1 entries of %2 whose names are not UTF-8").arg(undecodable).arg(path));
    return names;
}

std::string utf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

// The once-flag guards the single construction of allowList in allowList(); until then the
// optional is empty.
struct AppUninstallerService::Lazy
{
    std::once_flag once;
    std::optional<RemovalAllowList> allowList;
};

const QStringList &AppUninstallerService::applicationRoots()
{
    // Literals starting with "~" resolve through HomeFolders, and the others through place().
    static const QStringList roots = {QStringLiteral("/Applications"), QStringLiteral("~/Applications"),
                                      QStringLiteral("/System/Applications")};
    return roots;
}

AppUninstallerService::AppUninstallerService()
    : AppUninstallerService(Environment())
{
}

AppUninstallerService::AppUninstallerService(Environment environment)
    : m_env(std::move(environment))
    , m_lazy(std::make_shared<Lazy>())
{
    // Without a home in the given environment, the system's own is used, so "~" literals can
    // always be resolved.
    if (m_env.home.home.isEmpty())
        m_env.home = HomeFolders::Environment::system();
}

AppUninstallerService::~AppUninstallerService() = default;

std::optional<QString> AppUninstallerService::place(const QString &literal) const
{
    // Resolution may fail and give no folder, in which case callers skip that literal.
    if (literal.startsWith(QLatin1Char('~')))
        return HomeFolders(m_env.home).resolve(literal);
    if (m_env.rootFolder.isEmpty() || m_env.rootFolder == QLatin1String("/"))
        return literal;
    // For example, root "/tmp/r" and "/Library/Caches" give "/tmp/r//Library/Caches", which
    // cleanPath reduces to "/tmp/r/Library/Caches".
    return QDir::cleanPath(m_env.rootFolder + QLatin1Char('/') + literal);
}

qint64 AppUninstallerService::calculateDirSize(const QString &path) const
{
    // Passes the environment's mounts so the walk stays on the mount of `path`.
    return AppSizeWalk::calculateDirSize(path, m_env.mounts);
}

qint64 AppUninstallerService::calculateSize(const QString &path) const
{
    return AppSizeWalk::calculateSize(path, m_env.mounts);
}

QList<InstalledApp> AppUninstallerService::getInstalledApps() const
{
    static const QString suffix = QStringLiteral(".app");
    const HomeFolders folders(m_env.home);
    QList<InstalledApp> apps;
    for (const QString &literal : applicationRoots()) {
        const std::optional<QString> root =
            literal.startsWith(QLatin1Char('~')) ? folders.resolve(literal) : place(literal);
        if (!root)
            continue;
        for (const QString &entry : listFolder(*root)) {
            // Only entries named like application bundles are taken; everything else in a root is
            // ignored.
            if (!entry.endsWith(suffix))
                continue;
            const QString path = joined(*root, entry);
            QString name = entry;
            name.remove(suffix);
            // Each bundle is measured here, so this call blocks for one walk per application.
            apps.append(InstalledApp(name, path, calculateDirSize(path), path, bundleIdentifier(path)));
        }
    }
    // Largest first; stable, so equal sizes keep root order, then listing order.
    std::stable_sort(apps.begin(), apps.end(),
                     [](const InstalledApp &a, const InstalledApp &b) { return a.size > b.size; });
    return apps;
}

QList<AppFileItem> AppUninstallerService::findRelatedFilesDetailed(const InstalledApp &app) const
{
    const AppNameMatcher matcher(app);
    const HomeFolders folders(m_env.home);
    // Identifies the home trash so entries in or around it can be skipped below.
    const TrashIdentity trash = TrashIdentity::of(folders.homeTrash());

    struct Place
    {
        QString folder;
        AppFileType type;
        bool shared; // every program keeps its data here under plain names
    };
    // The per-user folders that many programs share; a loose match found in them is flagged, not
    // trusted.
    const QStringList sharedFolders = {folders.cacheHome(), folders.configHome(), folders.dataHome(),
                                       folders.autostartFolder()};
    QList<Place> places;
    QStringList searched;
    for (const AppLeftoverLocations::Location &location : AppLeftoverLocations::all()) {
        const std::optional<QString> folder =
            location.folder.startsWith(QLatin1Char('~')) ? folders.resolve(location.folder) : place(location.folder);
        // Two rows that land on one folder (XDG variables pointing at the same
        // place) would offer each entry twice and count it twice.
        if (!folder || searched.contains(*folder))
            continue;
        // Remembered so that each resolved folder is listed once, and so that none of them is ever
        // offered as a leftover itself.
        searched.append(*folder);
        places.append({*folder, location.type, sharedFolders.contains(*folder)});
    }

    QList<AppFileItem> items;
    for (const Place &where : places) {
        for (const QString &entry : listFolder(where.folder)) {
            const AppNameMatcher::Match match = matcher.match(entry);
            if (match == AppNameMatcher::Match::None)
                continue;
            // Skipped when the entry is itself a searched folder, or holds one; a whole location
            // folder is never offered for removal.
            const QString path = joined(where.folder, entry);
            // "~/Library/LaunchAgents" lies inside "~/Library/Preferences"
            // here: the whole autostart folder is no one application's leftover.
            if (std::any_of(searched.cbegin(), searched.cend(),
                            [&path](const QString &folder) { return isOrHolds(path, folder); }))
                continue;
            if (HomeFolderGuards::touchesTrash(path, trash))
                continue;
            const qint64 size = calculateSize(path);
            // A size of zero covers empty items, missing ones and unreadable ones alike; none of
            // these is offered.
            if (size <= 0)
                continue;
            AppFileItem item(entry, path, size, where.type, AppLeftoverLocations::safetyLevel(where.type));
            // A loose match outside the shared folders is treated like an exact one; only in
            // shared folders is it marked for the caller.
            item.looseMatch = where.shared && match == AppNameMatcher::Match::Loose;
            items.append(std::move(item));
        }
    }
    // Largest first; stable, so equal sizes keep location order, then listing order.
    std::stable_sort(items.begin(), items.end(),
                     [](const AppFileItem &a, const AppFileItem &b) { return a.size > b.size; });
    return items;
}

qint64 AppUninstallerService::totalAppSize(const InstalledApp &app) const
{
    // The bundle plus every leftover the full search finds; each call repeats that search and all
    // its walks.
    qint64 total = calculateDirSize(app.path);
    for (const AppFileItem &item : findRelatedFilesDetailed(app))
        total += item.size;
    return total;
}

QStringList AppUninstallerService::findRelatedFiles(const InstalledApp &app) const
{
    QStringList paths;
    // Paths in the same order the detailed search gives, largest first.
    for (const AppFileItem &item : findRelatedFilesDetailed(app))
        paths.append(item.path);
    return paths;
}

void AppUninstallerService::getInstalledAppsAsync(std::shared_ptr<const AppUninstallerService> service,
                                                  QObject *owner,
                                                  std::function<void(QList<InstalledApp>)> deliver)
{
    // The work lambda holds its own shared pointer to the service, so the service lives until the
    // work ends even if the caller drops it.
    Dispatch::run(
        Dispatch::QoS::UserInitiated, owner, [service] { return service->getInstalledApps(); },
        [deliver = std::move(deliver)](QList<InstalledApp> apps) { deliver(std::move(apps)); });
}

void AppUninstallerService::findRelatedFilesDetailedAsync(std::shared_ptr<const AppUninstallerService> service,
                                                          QObject *owner, InstalledApp app,
                                                          std::function<void(QList<AppFileItem>)> deliver)
{
    Dispatch::run(
        Dispatch::QoS::UserInitiated, owner,
        [service, app = std::move(app)] { return service->findRelatedFilesDetailed(app); },
        [deliver = std::move(deliver)](QList<AppFileItem> items) { deliver(std::move(items)); });
}

const RemovalAllowList &AppUninstallerService::allowList() const
{
    // call_once builds the list exactly once; a concurrent first caller waits for the one building
    // it. The account home comes from the environment, else from the account database for the
    // current user; when neither gives one, it is left unset.
    std::call_once(m_lazy->once, [this] {
        RemovalAllowList::Environment env;
        if (!m_env.accountHome.isEmpty())
            env.home = utf8(m_env.accountHome);
        else if (const std::optional<std::string> home = RemovalAllowList::accountHome(::getuid()))
            env.home = *home;
        for (auto it = m_env.home.variables.cbegin(); it != m_env.home.variables.cend(); ++it)
            env.variables[utf8(it.key())] = utf8(it.value());
        // An unset temp folder falls back to Qt's temporary path.
        env.tempFolder = utf8(m_env.tempFolder.isEmpty() ? QDir::tempPath() : m_env.tempFolder);
        env.rootFolder = utf8(m_env.rootFolder);
        m_lazy->allowList.emplace(env);
    });
    return *m_lazy->allowList;
}

std::optional<QString> AppUninstallerService::adminPath(const QString &path) const
{
    // The path is checked in three steps: acceptable text, then its folder resolved, then the
    // allow list. The resolved form is what is returned, so the helper gets the path that was
    // checked, not the one given.
    const std::string given = utf8(path);
    if (!RemovalAllowList::hasAcceptableText(given))
        return std::nullopt;
    const std::string resolved = RemovalAllowList::withFolderResolved(given);
    if (!allowList().isPathAllowed(resolved))
        return std::nullopt;
    // A folder name that is not UTF-8 would be decoded into another path.
    return decodeStrictUtf8(QByteArray(resolved.data(), qsizetype(resolved.size())));
}

bool AppUninstallerService::isPathAllowed(const QString &path) const
{
    return adminPath(path).has_value();
}

bool AppUninstallerService::mayMoveToTrash(const QString &path) const
{
    const std::string given = utf8(path);
    // Short-circuits, so the allow list is only built for a path that names one place.
    return RemovalAllowList::namesOnePlace(given)
        && allowList().mayMoveToTrash(RemovalAllowList::withFolderResolved(given));
}

AppUninstallerService::AdminRemoval AppUninstallerService::deleteWithAdmin(const QString &path) const
{
    // `ran` stays false when adminPath refuses the path, so callers can tell a refusal from a
    // failed run.
    AdminRemoval outcome;
    const std::optional<QString> target = adminPath(path);
    if (!target)
        return outcome;
    const QString helper = m_env.helperPath.isEmpty() ? PrivilegedRemoval::defaultHelperPath() : m_env.helperPath;
    // Set before the trust check: an untrusted helper is reported as ran with an error, not as
    // refused.
    outcome.ran = true;
    const std::optional<QString> fault =
        m_env.helperFault ? m_env.helperFault(helper) : PrivilegedRemoval::whyNotTrusted(helper);
    if (fault) {
        Log::category(QStringLiteral("app-uninstaller"))
            .error(QStringLiteral("Administrator removal of %1 refused: %2").arg(path, *fault));
        outcome.error = RemovalError{QStringLiteral("Tidewisp"), -1, PrivilegedRemoval::failureDescription({})};
        return outcome;
    }
    const QStringList arguments = PrivilegedRemoval::helperArguments(helper, m_env.home.variables, *target);
    const PrivilegedRemoval::ToolRun run = m_env.runner ? m_env.runner(PrivilegedRemoval::pkexecPath(), arguments)
                                                        : PrivilegedRemoval::runTool(PrivilegedRemoval::pkexecPath(), arguments);
    // A launch failure gets code -1 and the launch error; a non-zero exit keeps its status and a
    // description of the output. Exit 0 leaves no error.
    if (!run.started)
        outcome.error = RemovalError{QStringLiteral("Tidewisp"), -1, run.launchError};
    else if (run.exitStatus != 0)
        outcome.error = RemovalError{QStringLiteral("Tidewisp"), run.exitStatus,
                                     PrivilegedRemoval::failureDescription(run.output)};
    return outcome;
}

// Returns the sum of the recorded sizes of the items actually removed, not a fresh measurement.
qint64 AppUninstallerService::deleteFiles(const QList<AppFileItem> &items) const
{
    const QString homeTrash = HomeFolders(m_env.home).homeTrash();
    const TrashIdentity trash = TrashIdentity::of(homeTrash);
    TrashBatch moves(homeTrash, m_env.mounts);
    qint64 total = 0;
    for (const AppFileItem &item : items) {
        const auto notRemoved = [&item](const QString &why) {
            uninstallerLogger().error(QStringLiteral("Could not delete %1: %2").arg(item.path, why));
        };
        // Items rated Unsafe are never removed here, whatever their path.
        if (item.safetyLevel == SafetyLevel::Unsafe) {
            notRemoved(QStringLiteral("rated Keep"));
            continue;
        }
        if (!mayMoveToTrash(item.path)) {
            notRemoved(QStringLiteral("not below a folder the uninstaller may remove from"));
            continue;
        }
        // An item that went with its application's uninstall comes here too.
        if (!exists(item.path)) {
            uninstallerLogger().info(QStringLiteral("Passed over %1: nothing is there").arg(item.path));
            continue;
        }
        // The one batch is shared across all items of this call.
        const Trash::Result moved = m_env.moveToTrash(moves, item.path);
        if (moved.ok) {
            total += item.size;
            continue;
        }
        // Removing a trash outright would destroy what the user threw away;
        // a mount point would be refused by the helper too, after a prompt.
        if (HomeFolderGuards::touchesTrash(item.path, trash) || !moved.mountPoint.isEmpty()) {
            notRemoved(moved.error);
            continue;
        }
        const AdminRemoval admin = deleteWithAdmin(item.path);
        // Counted only when the helper ran and reported success. An error is logged with its
        // description. Not running at all means adminPath refused the path.
        if (admin.ran && !admin.error)
            total += item.size;
        else if (admin.error)
            notRemoved(admin.error->localizedDescription);
        else
            notRemoved(moved.error + QStringLiteral("; not handed to the administrator removal, which refuses the characters of its path"));
    }
    return total;
}

std::optional<RemovalError> AppUninstallerService::uninstallApp(const InstalledApp &app,
                                                                const QList<AppFileItem> &relatedFiles) const
{
    // The bundle and its leftovers are one run of moves.
    TrashBatch moves(HomeFolders(m_env.home).homeTrash(), m_env.mounts);
    const Trash::Result moved = m_env.moveToTrash(moves, app.path);
    // Only a failure to remove the bundle is returned. Moving it to the Trash comes first; when
    // that fails, the helper is tried, but only for an allowed path that is not a mount point.
    // Failures on leftovers are only logged.
    if (!moved.ok) {
        // A mount point in the bundle: the helper would refuse it the same way.
        if (!isPathAllowed(app.path) || !moved.mountPoint.isEmpty())
            return RemovalError{QStringLiteral("Trash"), 0, moved.error};
        const AdminRemoval admin = deleteWithAdmin(app.path);
        if (admin.error)
            return admin.error;
    }
    for (const AppFileItem &item : relatedFiles) {
        // Unlike deleteFiles, loose matches are skipped here too, along with items that are rated
        // Unsafe, not allowed or already gone.
        if (item.safetyLevel == SafetyLevel::Unsafe || item.looseMatch || !mayMoveToTrash(item.path) || !exists(item.path))
            continue;
        const Trash::Result moved = m_env.moveToTrash(moves, item.path);
        if (!moved.ok)
            uninstallerLogger().error(QStringLiteral("Could not move %1 to the Trash: %2").arg(item.path, moved.error));
    }
    return std::nullopt;
}
