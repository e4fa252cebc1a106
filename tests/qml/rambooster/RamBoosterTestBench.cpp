// The Free Up RAM page's test bench, reachable from QML as the singleton
// RamBoosterTestBench (import Tidewisp.Test): it makes view models on a fake memory
// service whose time moves only when a test advances it, and whose free-up
// waits until the test finishes it.
#include "QmlTestHooks.h"

#include "../../fakes/ManualFlowTimer.h"
#include "Pages/RamBooster/RamBoosterViewModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QtQml>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Where the pool's free-up waits until the test lets it end. Any thread.
class FreeUpGate
{
public:
    quint64 pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.wait(lock, [this] { return m_released > m_passed; });
        ++m_passed;
        return m_bytes;
    }
    void release(quint64 bytes)
    {
        std::lock_guard lock(m_mutex);
        m_bytes = bytes;
        m_released = m_entered;
        m_changed.notify_all();
    }
    int entered() const
    {
        std::lock_guard lock(m_mutex);
        return m_entered;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_entered = 0;
    int m_released = 0;
    int m_passed = 0;
    quint64 m_bytes = 0;
};

constexpr quint64 GiB = 1ull << 30;

RawProcessInfo process(qint32 pid, const char *name, quint64 rss)
{
    RawProcessInfo p;
    p.pid = pid;
    p.name = QString::fromUtf8(name);
    p.rss = rss;
    return p;
}

AppMemoryInfo group(const char *name, const char *icon, QList<RawProcessInfo> processes)
{
    AppMemoryInfo a;
    a.name = QString::fromUtf8(name);
    a.icon = QString::fromUtf8(icon);
    a.processes = std::move(processes);
    a.processCount = int(a.processes.size());
    for (const RawProcessInfo &p : a.processes)
        a.totalRSS += p.rss;
    return a;
}

class RamBoosterTestBench : public QObject
{
    Q_OBJECT
    // Free-ups that reached the fake service.
    Q_PROPERTY(int freeUpCalls READ freeUpCalls NOTIFY polled)
    // The folder screenshots go to; "" when none are wanted.
    Q_PROPERTY(QString shotsFolder READ shotsFolder CONSTANT)

public:
    ~RamBoosterTestBench() override { m_gate->release(0); }

    int freeUpCalls() const { return m_gate->entered(); }
    QString shotsFolder() const { return qEnvironmentVariable("TIDEWISP_SHOTS"); }

    // A view model on the fake service, owned by `owner`: 16 GB with 4 GB
    // available, three groups (3, 2 and 1 processes) or none when `noApps`.
    // `live` reads the real memory and processes instead (screenshots); the
    // free-up and the timer stay fake either way.
    Q_INVOKABLE RamBoosterViewModel *make(QObject *owner, bool noApps = false, bool live = false)
    {
        RamBoosterViewModel::Environment env;
        if (!live) {
            env.memoryInfo = [] {
                MemoryInfo m;
                m.totalBytes = 16 * GiB;
                m.freeBytes = 3 * GiB;
                m.inactiveBytes = 1 * GiB;
                m.activeBytes = 7 * GiB;
                m.wiredBytes = 3 * GiB;
                m.compressedBytes = 1 * GiB;
                m.pressureLevel = MemoryPressureLevel::Warning;
                return m;
            };
            env.topApps = [noApps](int) {
                if (noApps)
                    return QList<AppMemoryInfo>();
                return QList<AppMemoryInfo>{
                    group("Browser", "globe", {process(101, "browser", 2 * GiB), process(102, "browser-gpu", GiB / 2),
                                               process(103, "browser-renderer", GiB / 4)}),
                    group("Editor", "doc.text.fill", {process(201, "editor", GiB / 2), process(202, "editor-helper", GiB / 8)}),
                    group("Shell", "terminal.fill", {process(301, "shell", 64ull << 20)}),
                };
            };
        }
        std::shared_ptr<FreeUpGate> gate = m_gate;
        env.freeUp = [gate] { return gate->pass(); };
        env.now = [this] { return m_clock.addMSecs(m_timer->now()); };
        env.timer = m_timer;
        auto *vm = new RamBoosterViewModel(env, owner);
        QQmlEngine::setObjectOwnership(vm, QQmlEngine::CppOwnership);
        return vm;
    }

    // Moves the fake time on, running every step that comes due.
    Q_INVOKABLE void advance(int ms)
    {
        m_timer->advance(ms);
        emit polled();
    }
    // Lets every free-up that has started end with `bytes` freed.
    Q_INVOKABLE void finishFreeUps(double bytes) { m_gate->release(quint64(bytes)); }
    // Re-reads freeUpCalls (the pool thread cannot signal QML).
    Q_INVOKABLE void poll() { emit polled(); }

signals:
    void polled();

private:
    std::shared_ptr<ManualFlowTimer> m_timer = std::make_shared<ManualFlowTimer>();
    std::shared_ptr<FreeUpGate> m_gate = std::make_shared<FreeUpGate>();
    QDateTime m_clock = QDateTime::fromSecsSinceEpoch(1'700'000'000);
};

const bool registered = QmlTestHooks::addApplicationHook([] {
    qmlRegisterSingletonType<RamBoosterTestBench>("Tidewisp.Test", 1, 0, "RamBoosterTestBench",
                                           [](QQmlEngine *, QJSEngine *) -> QObject * { return new RamBoosterTestBench; });
});

} // namespace

#include "RamBoosterTestBench.moc"
