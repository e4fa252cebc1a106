#pragma once

// The Apps page's fake engine for QML tests, the singleton AppsTestBench (import
// Tidewisp.Test). makeViewModel() gives a real AppUninstallerViewModel over a
// scripted engine: it lists the given applications (new records per
// reading), finds their given leftovers and only records what it is asked to
// remove. Removal requests wait until finishRemovals() runs them; nothing is
// ever removed and no privileged tool ever runs.

#include "Pages/Apps/AppUninstallerViewModel.h"
#include "Pages/Apps/AppsPageModel.h"
#include "Services/Uninstaller/AppUninstallerService.h"

#include "ManualFlowTimer.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>
#include <QtQml>

#include <condition_variable>
#include <mutex>

namespace AppsBench {

struct Shared
{
    struct App
    {
        QString name;
        qint64 size = 0;
        QString bundle; // a fixture bundle (then also its icon's bundle), else ""
        QList<AppFileItem> leftovers;
    };

    std::mutex mutex;
    std::condition_variable wake;
    QList<App> apps;
    QString failing;
    bool readingHeld = false;
    QStringList uninstalled;
    QStringList deleted;
    int searches = 0;
};

class ScriptedEngine : public AppUninstallerService
{
public:
    explicit ScriptedEngine(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    QList<InstalledApp> getInstalledApps() const override
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->wake.wait(lock, [this] { return !m_shared->readingHeld; });
        QList<InstalledApp> out;
        for (const Shared::App &app : m_shared->apps) {
            // As discovery does it: a bundle on disk is its own icon's path.
            const QString path = app.bundle.isEmpty() ? "/Applications/" + app.name + ".app" : app.bundle;
            out.append(InstalledApp(app.name, path, app.size,
                                    app.bundle.isEmpty() ? std::nullopt : std::optional<QString>(path),
                                    "com.example." + app.name));
        }
        return out;
    }
    qint64 totalAppSize(const InstalledApp &app) const override { return app.size; }
    QList<AppFileItem> findRelatedFilesDetailed(const InstalledApp &app) const override
    {
        std::lock_guard lock(m_shared->mutex);
        ++m_shared->searches;
        for (const Shared::App &a : m_shared->apps) {
            if (a.name == app.name)
                return a.leftovers;
        }
        return {};
    }
    std::optional<RemovalError> uninstallApp(const InstalledApp &app, const QList<AppFileItem> &) const override
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->uninstalled.append(app.name);
        if (app.name == m_shared->failing)
            return RemovalError{QStringLiteral("Tidewisp"), 1, QStringLiteral("Failed to delete: refused")};
        m_shared->apps.removeIf([&](const Shared::App &a) { return a.name == app.name; });
        return std::nullopt;
    }
    qint64 deleteFiles(const QList<AppFileItem> &items) const override
    {
        std::lock_guard lock(m_shared->mutex);
        qint64 total = 0;
        for (const AppFileItem &item : items) {
            m_shared->deleted.append(item.name);
            total += item.size;
        }
        return total;
    }

private:
    std::shared_ptr<Shared> m_shared;
};

class AppsTestBench : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // What the desktop was asked to open with file URLs (a folder button's
    // fallback when no file manager answers on the bus); nothing is opened.
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY changed)
    Q_PROPERTY(int removalCount READ removalCount NOTIFY changed)
    Q_PROPERTY(QStringList uninstalled READ uninstalled NOTIFY changed)
    Q_PROPERTY(QStringList deleted READ deleted NOTIFY changed)
    // Leftover searches so far (the size pass makes none here: it does not search).
    Q_PROPERTY(int searchCount READ searchCount NOTIFY changed)

public:
    // `apps`: maps with "name", "size", optionally "bundle" (a folder under
    // tests/fixtures/app-icons, e.g. "Ember.app", whose icon the tile shows) and "files" (maps with
    // "name", "size", "safety" (Models.Safe ...), "type" (Models.Cache ...) and "loose" (a loose
    // match of a shared folder)).
    // `failing`: the name of an app whose uninstall fails.
    Q_INVOKABLE AppUninstallerViewModel *makeViewModel(const QVariantList &apps, const QString &failing = {})
    {
        holdReading(false); // a reading of the previous engine never waits on
        m_shared = std::make_shared<Shared>();
        m_shared->failing = failing;
        for (const QVariant &value : apps) {
            const QVariantMap map = value.toMap();
            Shared::App app;
            app.name = map.value("name").toString();
            app.size = map.value("size").toLongLong();
            if (map.contains("bundle"))
                app.bundle = qEnvironmentVariable("TIDEWISP_FIXTURES") + "/app-icons/" + map.value("bundle").toString();
            for (const QVariant &file : map.value("files").toList()) {
                const QVariantMap f = file.toMap();
                const QString name = f.value("name").toString();
                AppFileItem item(name, "/home/user/.cache/" + name, f.value("size").toLongLong(),
                                 AppFileType(f.value("type", int(AppFileType::Cache)).toInt()),
                                 SafetyLevel(f.value("safety", int(SafetyLevel::Safe)).toInt()));
                item.looseMatch = f.value("loose").toBool();
                app.leftovers.append(std::move(item));
            }
            m_shared->apps.append(app);
        }
        m_pending.clear();
        AppUninstallerViewModel::Environment env;
        env.service = std::make_shared<ScriptedEngine>(m_shared);
        env.runRemoval = [this](std::function<void()> work) {
            m_pending.append(std::move(work));
            ++m_removalCount;
            emit changed();
        };
        m_removalCount = 0;
        // The test's object: QML holds it through the page's property only.
        auto *viewModel = new AppUninstallerViewModel(env, this);
        QQmlEngine::setObjectOwnership(viewModel, QQmlEngine::CppOwnership);
        emit changed();
        return viewModel;
    }

    // Runs the removal requests received so far, here and now; their
    // results reach the view model through the event loop.
    Q_INVOKABLE void finishRemovals()
    {
        const auto pending = std::exchange(m_pending, {});
        for (const auto &work : pending)
            work();
        emit changed();
    }
    // While held, readings of the installed applications of the latest
    // engine wait (the page shows its loading view).
    Q_INVOKABLE void holdReading(bool held)
    {
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->readingHeld = held;
        }
        m_shared->wake.notify_all();
    }

    // From now on the page model's clean-up after a removal request waits
    // until advanceCleanup() moves its time past the delay.
    Q_INVOKABLE void stepCleanup(AppsPageModel *model)
    {
        if (model)
            model->setTimer(m_cleanupTimer);
    }
    Q_INVOKABLE void advanceCleanup(int ms) { m_cleanupTimer->advance(ms); }

    int removalCount() const { return m_removalCount; }
    int searchCount() const
    {
        std::lock_guard lock(m_shared->mutex);
        return m_shared->searches;
    }
    QStringList uninstalled() const
    {
        std::lock_guard lock(m_shared->mutex);
        return m_shared->uninstalled;
    }
    QStringList deleted() const
    {
        std::lock_guard lock(m_shared->mutex);
        return m_shared->deleted;
    }

    AppsTestBench() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "recordOpened"); }
    ~AppsTestBench() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        if (m_shared)
            holdReading(false);
    }

    QStringList openedUrls() const { return m_opened; }

signals:
    void changed();

public slots:
    void recordOpened(const QUrl &url)
    {
        m_opened.append(url.toString());
        emit changed();
    }

private:
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    QList<std::function<void()>> m_pending;
    std::shared_ptr<ManualFlowTimer> m_cleanupTimer = std::make_shared<ManualFlowTimer>();
    int m_removalCount = 0;
    QStringList m_opened;
};

} // namespace AppsBench
