/*
 * Runs the Apps page's two background jobs and publishes their results on the main thread.
 * refreshApps reads the installed applications on the user-initiated pool, publishes them, then
 * measures them one by one and publishes after each. removeSelected queues removals on a
 * one-thread pool, then publishes a fresh reading with the removed applications filtered out. Both
 * number each reading from the shared `m_readings` counter, and publishApps drops any list from an
 * older reading. `m_alive` and each refresh's ticket let background work stop once the object is
 * gone or a newer reading exists.
 */
#include "Pages/Apps/AppUninstallerViewModel.h"

#include "Platform/Format.h"
#include "Platform/Log.h"

#include <QThreadPool>

namespace {

// Removal requests get a thread of their own: one may wait minutes on an
// administrator prompt, and the user-initiated pool's threads belong to the
// size pass and the tiles' searches meanwhile. One thread, so requests run
// one after another and never prompt at the same time.
void runOnRemovalThread(std::function<void()> work)
{
    // Never destroyed, like the global pools: destroying it at exit would
    // wait for a removal blocked on a prompt.
    static QThreadPool *pool = [] {
        // Allocated on first use and never deleted, so the pool outlives every view model.
        auto *p = new QThreadPool;
        // One thread: a second request waits in the queue until the first has returned.
        p->setMaxThreadCount(1);
        p->setObjectName(QStringLiteral("app-uninstaller.removal"));
        return p;
    }();
    pool->start(std::move(work));
}

} // namespace

const Logger &AppUninstallerViewModel::logger()
{
    static const Logger log = Log::category(QStringLiteral("app-uninstaller"));
    return log;
}

// Delegates with an empty Environment, so both defaults below apply.
AppUninstallerViewModel::AppUninstallerViewModel(QObject *parent) : AppUninstallerViewModel(Environment{}, parent) {}

AppUninstallerViewModel::AppUninstallerViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_service(environment.service ? std::move(environment.service) : std::make_shared<const AppUninstallerService>())
    , m_runRemoval(environment.runRemoval ? std::move(environment.runRemoval) : RemovalRunner(runOnRemovalThread))
    , m_back(this)
{
}

AppUninstallerViewModel::~AppUninstallerViewModel()
{
    // Queued removals hold their own copy of this flag; clearing it makes any that has not started
    // yet return before touching `this`.
    m_alive->store(false);
}

void AppUninstallerViewModel::setErrorMessage(std::optional<QString> message)
{
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

void AppUninstallerViewModel::setLoading(bool loading)
{
    m_isLoading = loading;
    emit isLoadingChanged();
}

void AppUninstallerViewModel::setRemoving(bool removing)
{
    m_isRemoving = removing;
    emit isRemovingChanged();
}

void AppUninstallerViewModel::publishApps(quint64 reading, QList<InstalledApp> apps)
{
    // An equal number passes, so each size update of the shown reading replaces the list. Example:
    // a refresh shows reading 3 and a removal then publishes 4; the refresh's later posts carry 3
    // and are dropped.
    if (reading < m_shownReading)
        return;
    m_shownReading = reading;
    m_apps = std::move(apps);
    emit appsChanged();
}

void AppUninstallerViewModel::refreshApps()
{
    setLoading(true);
    // Taking a ticket makes the earlier refresh's ticket no longer current, so its pass stops at
    // its next check.
    const RunGuard::Ticket run = m_refreshes.start();
    Dispatch::async(Dispatch::QoS::UserInitiated,
                    [this, run, service = m_service, back = m_back, readings = m_readings] {
                        QList<InstalledApp> apps = service->getInstalledApps();
                        // Pre-increment on the shared atomic gives each reading, refresh or
                        // removal, a unique number larger than any before it.
                        const quint64 reading = ++*readings;
                        // Posts a copy (`list = apps`), because the loop below keeps writing into
                        // `apps`.
                        back.post([this, run, reading, list = apps]() mutable {
                            publishApps(reading, std::move(list));
                            // An older refresh leaves isLoading alone, so the spinner stays up
                            // until the newest refresh's first list arrives.
                            if (m_refreshes.isCurrent(run))
                                setLoading(false);
                        });
                        for (qsizetype i = 0; i < apps.size(); ++i) {
                            // A newer refresh, a removal's reading or this
                            // object's end: whatever comes next would be dropped.
                            if (run.isCancelled() || readings->load() != reading)
                                return;
                            // One application is measured per step; the check above runs before
                            // each measurement, not during it.
                            apps[i] = apps[i].withSize(service->totalAppSize(apps[i]));
                            back.post([this, reading, list = apps]() mutable { publishApps(reading, std::move(list)); });
                        }
                    });
}

void AppUninstallerViewModel::removeSelected(QList<InstalledApp> appsToRemove, QList<FileSelection> fileSelections)
{
    // Counts overlapping requests, so isRemoving stays true until the last one has posted.
    ++m_pendingRemovals;
    setRemoving(true);
    m_runRemoval([this, service = m_service, back = m_back, readings = m_readings, alive = m_alive,
                  appsToRemove = std::move(appsToRemove), fileSelections = std::move(fileSelections)] {
        if (!alive->load())
            return;
        bool failed = false;
        for (const InstalledApp &app : appsToRemove) {
            // Leftovers are searched just before each uninstall. A failure is noted and the loop
            // goes on with the other applications.
            const std::optional<RemovalError> error = service->uninstallApp(app, service->findRelatedFilesDetailed(app));
            if (error) {
                logger().error(QStringLiteral("Uninstall %1 failed: %2").arg(app.name, error->localizedDescription));
                failed = true;
            } else {
                logger().info(QStringLiteral("Uninstalled %1").arg(app.name));
            }
        }
        for (const FileSelection &selection : fileSelections) {
            QList<AppFileItem> chosen;
            for (const AppFileItem &file : selection.files) {
                // Only files listed in `files` whose id is also in `fileIDs` are deleted; ids with
                // no matching file are ignored.
                if (selection.fileIDs.contains(file.id))
                    chosen.append(file);
            }
            // An empty choice calls deleteFiles not at all and logs nothing.
            if (chosen.isEmpty())
                continue;
            const qint64 freed = service->deleteFiles(chosen);
            logger().info(QStringLiteral("Deleted %1 from %2")
                              .arg(Format::byteCount(freed, Format::ByteStyle::File), selection.app.name));
        }

        const QList<InstalledApp> installed = service->getInstalledApps();
        // Taking a new number here also makes a running size pass stop at its next check.
        const quint64 reading = ++*readings;
        QSet<QString> removedIdentifiers;
        for (const InstalledApp &app : appsToRemove) {
            // An application without an identifier adds nothing, so it cannot hide any record from
            // the new reading.
            if (app.bundleIdentifier)
                removedIdentifiers.insert(*app.bundleIdentifier);
        }
        QList<InstalledApp> remaining;
        for (const InstalledApp &app : installed) {
            // A record without an identifier is looked up as an empty string, so it stays unless a
            // removed application carried an empty identifier.
            if (!removedIdentifiers.contains(app.bundleIdentifier.value_or(QString())))
                remaining.append(app);
        }
        back.post([this, reading, failed, remaining = std::move(remaining)]() mutable {
            publishApps(reading, std::move(remaining));
            if (failed)
                setErrorMessage(failureText);
            --m_pendingRemovals;
            // False only once the last pending request has posted.
            setRemoving(m_pendingRemovals > 0);
        });
    });
}
