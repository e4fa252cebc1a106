/*
 * Builds the update checker from the bundle's feed key and running version, holds the process-wide
 * manager, and records the will-install notice in a flag that only ever turns true.
 */
#include "Services/Updates/UpdateManager.h"

#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Platform/UpdateCheck.h"
#include "Services/Updates/AppVersion.h"

UpdateManager &UpdateManager::shared()
{
    // Never deleted, so the returned reference stays valid until the process ends.
    static UpdateManager *instance = new UpdateManager();
    return *instance;
}

UpdateManager::UpdateManager(QObject *parent)
    : UpdateManager(Bundle::main(), parent)
{
}

UpdateManager::UpdateManager(const Bundle &main, QObject *parent)
    : QObject(parent)
{
    // A missing feed key is handed on as an empty text.
    const QString feed = main.stringForKey(QStringLiteral("TidewispFeedURL")).value_or(QString());
    // Parented to this manager, so Qt deletes it with the manager.
    m_updater = new UpdateCheck(feed, AppVersion::current(main), this);
}

UpdateManager::~UpdateManager() = default;

bool UpdateManager::isInstallerRunning()
{
    return false;
}

void UpdateManager::updaterWillInstallUpdate(UpdateCheck *, const QString &displayVersion)
{
    logger().info(QStringLiteral("Will install update %1").arg(displayVersion));
    m_installingUpdate = true;
}

const Logger &UpdateManager::logger()
{
    static const Logger log = Log::category(QStringLiteral("updater"));
    return log;
}
