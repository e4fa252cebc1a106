#pragma once

#include "Platform/Bundle.h"

#include <QObject>
#include <QString>

class Logger;
class UpdateCheck;

// The program's one connection to its update checker. Built at launch by the
// application delegate; Settings starts a user-initiated check through
// `updater`. The checker installs nothing, so the will-install notice never
// comes on this platform and `isInstallingUpdate` stays false; it is kept so
// the termination rule reads the same whatever checker is used.
class UpdateManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UpdateCheck *updater READ updater CONSTANT)

public:
    // The process's instance, built at the first call and never released.
    static UpdateManager &shared();

    // Reads "TidewispFeedURL" and the running version from the information
    // list of `main` (default: the executable's bundle) and makes the
    // updater (no check is started). Tests build their own; the program uses
    // shared().
    explicit UpdateManager(QObject *parent = nullptr);
    explicit UpdateManager(const Bundle &main, QObject *parent = nullptr);
    ~UpdateManager() override;

    // The updater; never null after construction.
    UpdateCheck *updater() const { return m_updater; }

    // True once this manager's updater said an update is about to be
    // installed; never goes back to false. Main thread.
    bool isInstallingUpdate() const { return m_installingUpdate; }

    // True while the checker's installer is running. This checker has no
    // installer, so it is always false.
    static bool isInstallerRunning();

    // Will-install notice from the updater: logs the version about to be
    // installed and sets isInstallingUpdate.
    void updaterWillInstallUpdate(UpdateCheck *updater, const QString &displayVersion);

    // Category "updater" of the "com.quenthalory.tidewisp" subsystem.
    static const Logger &logger();

private:
    UpdateCheck *m_updater = nullptr;
    bool m_installingUpdate = false;
};
