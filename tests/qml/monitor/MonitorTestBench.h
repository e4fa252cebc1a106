#pragma once

// Test doubles for the Monitor page's QML tests: a view model that reads a
// fixed fake machine and logs when the page calls it, and a shared state
// that counts its storage-category refreshes. Nothing reads the real machine.

#include "../../fakes/ManualFlowTimer.h"
#include "AppState.h"
#include "Pages/Monitor/MonitorPageFlow.h"
#include "Pages/Monitor/SystemMonitorViewModel.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QVariantList>
#include <QtQml>

#include <atomic>

namespace MonitorBench {

inline std::atomic<int> &refreshCounter()
{
    static std::atomic<int> n{0};
    return n;
}

inline QElapsedTimer &testClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

// The readings every spy reports; a test may change them before a pass.
struct FakeReadings
{
    std::atomic<double> temperature{44.9};
    std::atomic<int> fan{1800};
    std::atomic<double> batteryLevel{20};
    std::atomic<bool> charging{false};
    std::atomic<double> hours{3};

    QMutex mutex; // guards the two lists
    QList<AppProcessInfo> processes;
    QList<SystemInfoService::InterfaceInfo> interfaces;
    SystemInfoService::StorageInfo storage{400'000'000'000, 1'000'000'000'000, 600'000'000'000};
};

inline SystemMonitorViewModel::Environment fakeMachine(std::shared_ptr<FakeReadings> readings)
{
    SystemMonitorViewModel::Environment env;
    env.cpuUsage = [] { return SystemInfoService::CPUUsage{37.5, 25.0, 12.5, 62.5}; };
    env.memoryInfo = [] {
        MemoryInfo m;
        m.totalBytes = 16ull << 30;
        m.freeBytes = 4ull << 30;
        m.activeBytes = 6ull << 30;
        m.wiredBytes = 3ull << 30;
        m.compressedBytes = 1ull << 29;
        return m;
    };
    env.temperature = [readings] { return std::optional<double>(readings->temperature); };
    env.fanSpeed = [readings] { return std::optional<int>(readings->fan); };
    env.topProcesses = [readings](int) {
        QMutexLocker lock(&readings->mutex);
        QList<AppProcessInfo> fresh;
        // New records, new ids, every pass, as the real reader makes them.
        for (const AppProcessInfo &p : readings->processes)
            fresh.append(AppProcessInfo(p.name, p.cpuUsage, p.ramMB, p.pid));
        return fresh;
    };
    env.threadCount = [] { return 123; };
    env.networkStats = [] { return SystemInfoService::NetworkStats{2048, 512, 3'000'000, 40'000}; };
    env.networkInterfaces = [readings] {
        QMutexLocker lock(&readings->mutex);
        return readings->interfaces;
    };
    env.storageInfo = [readings] {
        QMutexLocker lock(&readings->mutex);
        return readings->storage;
    };
    env.storageCategories = [](qint64) { return SystemInfoService::StorageCategories{1, 2, 3, 4}; };
    env.batteryInfo = [readings] {
        return SystemInfoService::BatteryInfo{readings->batteryLevel, readings->charging, readings->hours};
    };
    env.uptime = [] { return QStringLiteral("3d 4h"); };
    env.cpuModel = [] { return QStringLiteral("Fake CPU 9000"); };
    env.processorCount = [] { return 8; };
    return env;
}

// The page's flow calls startMonitoring() and update() through
// MonitorSampling, so these take the calls, note them (main thread) and pass
// them on.
class SpyMonitorViewModel : public SystemMonitorViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int startCount READ startCount NOTIFY called)
    Q_PROPERTY(int updateCount READ updateCount NOTIFY called)

public:
    explicit SpyMonitorViewModel(QObject *parent = nullptr)
        : SpyMonitorViewModel(std::make_shared<FakeReadings>(), parent)
    {
    }

    Q_INVOKABLE void startMonitoring() override
    {
        m_starts.append(testClock().elapsed());
        emit called();
        SystemMonitorViewModel::startMonitoring();
    }
    Q_INVOKABLE void update() override
    {
        m_updates.append(testClock().elapsed());
        emit called();
        SystemMonitorViewModel::update();
    }

    int startCount() const { return int(m_starts.size()); }
    int updateCount() const { return int(m_updates.size()); }
    // Milliseconds on one clock since the tests began, per call.
    Q_INVOKABLE QVariantList startTimes() const { return times(m_starts); }
    Q_INVOKABLE QVariantList updateTimes() const { return times(m_updates); }
    Q_INVOKABLE double now() const { return double(testClock().elapsed()); }

    // Readings of the next passes.
    Q_INVOKABLE void setSensors(double temperature, int fan)
    {
        m_readings->temperature = temperature;
        m_readings->fan = fan;
    }
    Q_INVOKABLE void setBattery(double level, bool charging, double hours)
    {
        m_readings->batteryLevel = level;
        m_readings->charging = charging;
        m_readings->hours = hours;
    }

    // Processes of the next passes: [{ name, cpuUsage, ramMB, pid }].
    Q_INVOKABLE void setProcesses(const QVariantList &list)
    {
        QMutexLocker lock(&m_readings->mutex);
        m_readings->processes.clear();
        for (const QVariant &v : list) {
            const QVariantMap m = v.toMap();
            m_readings->processes.append(AppProcessInfo(m.value(QStringLiteral("name")).toString(),
                                                        m.value(QStringLiteral("cpuUsage")).toDouble(),
                                                        m.value(QStringLiteral("ramMB")).toDouble(),
                                                        m.value(QStringLiteral("pid")).toInt()));
        }
    }
    // Interfaces of the next passes: [{ name, address, isActive }].
    Q_INVOKABLE void setInterfaces(const QVariantList &list)
    {
        QMutexLocker lock(&m_readings->mutex);
        m_readings->interfaces.clear();
        for (const QVariant &v : list) {
            const QVariantMap m = v.toMap();
            m_readings->interfaces.append({m.value(QStringLiteral("name")).toString(),
                                           m.value(QStringLiteral("address")).toString(),
                                           m.value(QStringLiteral("isActive")).toBool()});
        }
    }
    // The volume of the next passes, in bytes.
    Q_INVOKABLE void setStorage(double used, double capacity, double available)
    {
        QMutexLocker lock(&m_readings->mutex);
        m_readings->storage = {qint64(used), qint64(capacity), qint64(available)};
    }

signals:
    void called();

private:
    SpyMonitorViewModel(std::shared_ptr<FakeReadings> readings, QObject *parent)
        : SystemMonitorViewModel(fakeMachine(readings), parent)
        , m_readings(std::move(readings))
    {
    }

    static QVariantList times(const QList<qint64> &list)
    {
        QVariantList out;
        for (qint64 t : list)
            out.append(double(t));
        return out;
    }

    // Written on the main thread, read by the passes' threads.
    std::shared_ptr<FakeReadings> m_readings;
    QList<qint64> m_starts;
    QList<qint64> m_updates;
};

// One manual timer that several flows share: each flow owns a handle on it.
class SharedManualTimer final : public FlowTimer
{
public:
    explicit SharedManualTimer(std::shared_ptr<ManualFlowTimer> timer)
        : m_timer(std::move(timer))
    {
    }
    StepId after(int ms, const QObject *owner, std::function<void()> step) override
    {
        return m_timer->after(ms, owner, std::move(step));
    }
    void cancel(StepId id) override { m_timer->cancel(id); }
    void cancelAll(const QObject *owner) override { m_timer->cancelAll(owner); }
    int pending() const override { return m_timer->pending(); }

private:
    std::shared_ptr<ManualFlowTimer> m_timer;
};

class MonitorTestBench : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    Q_INVOKABLE int storageRefreshes() const { return refreshCounter().load(); }

    // Moves `flow` onto the bench's timer, whose ticks run only in advance().
    // Main thread.
    Q_INVOKABLE void stepFlow(MonitorPageFlow *flow)
    {
        if (flow)
            flow->setTimer(std::make_unique<SharedManualTimer>(m_timer));
    }

    // Moves the stepped flows' time on by `ms`, running every tick that comes
    // due. Main thread.
    Q_INVOKABLE void advance(int ms) { m_timer->advance(ms); }

private:
    std::shared_ptr<ManualFlowTimer> m_timer = std::make_shared<ManualFlowTimer>();
};

} // namespace MonitorBench
