#pragma once

// The tray panel's test bench, reachable from QML as the singleton
// MenuBarTestBench (import Tidewisp.Test): it makes panel view models on a
// fake machine whose half-second delay moves only when a test advances it,
// and whose free-up is counted instead of run.
#include "QmlTestHooks.h"

#include "ManualFlowTimer.h"
#include "Platform/Defaults.h"
#include "Pages/MenuBar/MenuBarViewModel.h"
#include "Pages/RamBooster/RamBoosterViewModel.h"

#include <QMutex>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QTemporaryDir>
#include <QtQml>

#include <atomic>
#include <memory>

namespace MenuBarBench {

inline constexpr quint64 GiB = 1ull << 30;

class MenuBarTestBench : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Free-ups that reached the fake memory service (pool threads: poll()).
    Q_PROPERTY(int freeUpCalls READ freeUpCalls NOTIFY polled)
    // Requests to end the app.
    Q_PROPERTY(int terminations READ terminations NOTIFY polled)

public:
    int freeUpCalls() const { return *m_freeUps; }
    int terminations() const { return m_terminations; }

    // A panel view model owned by `owner`: 16 GiB with 4 GiB available and
    // the apps named in `apps` (see setApps), on the tests' AppState. Its
    // defaults live in a file of the test's own.
    Q_INVOKABLE MenuBarViewModel *make(QObject *owner, const QStringList &apps)
    {
        setApps(apps);
        MenuBarViewModel::Environment env;
        env.timer = m_timer;
        env.physicalMemory = [] { return 16 * GiB; };
        std::shared_ptr<std::atomic<int>> freeUps = m_freeUps;
        std::shared_ptr<Apps> current = m_apps;
        env.makeRamViewModel = [current, freeUps](QObject *parent) {
            RamBoosterViewModel::Environment ram;
            ram.memoryInfo = [] {
                MemoryInfo m;
                m.totalBytes = 16 * GiB;
                m.freeBytes = 3 * GiB;
                m.inactiveBytes = GiB;
                return m;
            };
            ram.topApps = [current](int) {
                QList<AppMemoryInfo> groups;
                for (const QString &name : current->names()) {
                    AppMemoryInfo a;
                    a.name = name;
                    a.icon = QStringLiteral("app.fill");
                    a.totalRSS = groups.isEmpty() ? GiB + GiB / 2 : GiB / 2;
                    groups.append(a);
                }
                return groups;
            };
            ram.freeUp = [freeUps] {
                ++*freeUps;
                return quint64(GiB);
            };
            ram.timer = std::make_shared<ManualFlowTimer>();
            return new RamBoosterViewModel(ram, parent);
        };
        env.defaults = &m_defaults;
        env.terminate = [this] { ++m_terminations; };
        auto *model = new MenuBarViewModel(env, owner);
        model->setAppState(QmlTestHooks::appState());
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
        return model;
    }

    // The apps the next scans find, largest first: 1.5 GiB, then 512 MiB
    // each. Any thread reads them.
    Q_INVOKABLE void setApps(const QStringList &apps) { m_apps->set(apps); }

    // Moves the panel's fake time on, running every step that comes due.
    Q_INVOKABLE void advance(int ms)
    {
        m_timer->advance(ms);
        emit polled();
    }
    // Re-reads the counters.
    Q_INVOKABLE void poll() { emit polled(); }

signals:
    void polled();

private:
    class Apps
    {
    public:
        QStringList names() const
        {
            QMutexLocker lock(&m_mutex);
            return m_names;
        }
        void set(const QStringList &names)
        {
            QMutexLocker lock(&m_mutex);
            m_names = names;
        }

    private:
        mutable QMutex m_mutex;
        QStringList m_names;
    };

    std::shared_ptr<Apps> m_apps = std::make_shared<Apps>();
    QTemporaryDir m_folder;
    Defaults m_defaults{m_folder.filePath(QStringLiteral("defaults.conf"))};
    std::shared_ptr<ManualFlowTimer> m_timer = std::make_shared<ManualFlowTimer>();
    std::shared_ptr<std::atomic<int>> m_freeUps = std::make_shared<std::atomic<int>>(0);
    int m_terminations = 0;
};

} // namespace MenuBarBench
