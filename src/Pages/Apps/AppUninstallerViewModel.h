#pragma once

#include <QtQml/qqmlregistration.h>
#include "Models/AppFileItem.h"
#include "Models/InstalledApp.h"
#include "Platform/Dispatch.h"
#include "Platform/RunGuard.h"
#include "Services/Uninstaller/AppUninstallerService.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class Logger;

// The state of the Apps page: the installed applications, growing to their
// full sizes during a size pass, and the removal of applications and chosen
// leftovers.
//
// Every list that reaches `apps` carries the number of the reading of the
// installed applications it came from; a list from an older reading is
// dropped, so a size pass never overwrites the list of a newer refresh or of
// a removal, and stops once a newer reading exists. Work runs on pools and
// comes back through this object's hand-off, only while it lives.
//
// Main thread only. Every write of a published property emits its change
// signal.
class AppUninstallerViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QList<InstalledApp> apps READ apps NOTIFY appsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The failure text; empty while absent. The page's alert shows it while
    // hasErrorMessage holds and clears it (clearErrorMessage) when dismissed.
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isRemoving READ isRemoving NOTIFY isRemovingChanged)

public:
    // Runs one removal request's work somewhere off the main thread.
    using RemovalRunner = std::function<void(std::function<void()> work)>;

    struct Environment
    {
        // The engine; empty: an AppUninstallerService of the system.
        std::shared_ptr<const AppUninstallerService> service;
        // Where removal requests run; empty: a pool of their own with one
        // thread, so that a removal waiting on a password prompt holds no
        // thread of the user-initiated pool (the size pass, the tiles'
        // searches) and two requests never prompt at once.
        RemovalRunner runRemoval;
    };

    // The leftovers chosen for one application.
    struct FileSelection
    {
        InstalledApp app;
        QSet<QUuid> fileIDs;
        QList<AppFileItem> files;
    };

    static inline const QString failureText = QStringLiteral("Some items could not be removed. See logs for details.");

    // The "app-uninstaller" logger of the "com.quenthalory.tidewisp" subsystem.
    static const Logger &logger();

    explicit AppUninstallerViewModel(QObject *parent = nullptr);
    explicit AppUninstallerViewModel(Environment environment, QObject *parent = nullptr);
    // A running size pass stops at its next application; a removal request
    // already running goes on to its end, unseen.
    ~AppUninstallerViewModel() override;

    // The engine this view model works with (the page's tiles search
    // leftovers through it too).
    const std::shared_ptr<const AppUninstallerService> &service() const { return m_service; }

    // --- Published state -------------------------------------------------

    // In discovery order (largest bundle first); sizes grow during a pass.
    const QList<InstalledApp> &apps() const { return m_apps; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    bool hasErrorMessage() const { return m_errorMessage.has_value(); }
    // The page sets it absent when its alert is dismissed.
    void setErrorMessage(std::optional<QString> message);
    Q_INVOKABLE void clearErrorMessage() { setErrorMessage(std::nullopt); }
    bool isRemoving() const { return m_isRemoving; }

    // --- Operations --------------------------------------------------------

    // Sets isLoading, then on the user-initiated pool reads the installed
    // applications and publishes them (then isLoading false), then measures
    // each in list order (bundle again plus leftovers) and publishes the
    // whole list again after each, every record keeping its id. A running
    // pass of an earlier refresh stops. Returns at once.
    Q_INVOKABLE void refreshApps();

    // Sets isRemoving, then in the background uninstalls each of
    // `appsToRemove` with its leftovers found anew (a failure is logged and
    // noted), deletes each selection's chosen files (logged with the count
    // freed), reads the installed applications again and publishes them
    // without every record sharing a bundle identifier with `appsToRemove`
    // (bundle sizes only: no size pass follows), the failure text when an
    // uninstall failed, and isRemoving false once no request is left.
    // Nothing is done when this object is gone before the work starts.
    // Returns at once; never refuses a request.
    void removeSelected(QList<InstalledApp> appsToRemove, QList<FileSelection> fileSelections);

signals:
    void appsChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void isRemovingChanged();

private:
    void publishApps(quint64 reading, QList<InstalledApp> apps);
    void setLoading(bool loading);
    void setRemoving(bool removing);

    std::shared_ptr<const AppUninstallerService> m_service;
    RemovalRunner m_runRemoval;
    Dispatch::Handoff m_back;
    RunGuard m_refreshes;
    // Numbers the readings of the installed applications, taken on the
    // worker right after each reading.
    std::shared_ptr<std::atomic<quint64>> m_readings = std::make_shared<std::atomic<quint64>>(0);
    quint64 m_shownReading = 0;
    // Cleared when this object dies; a removal not yet started then does nothing.
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
    int m_pendingRemovals = 0;

    QList<InstalledApp> m_apps;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    bool m_isRemoving = false;
};

