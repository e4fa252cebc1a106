#pragma once

// The Free Up RAM page's test bench, reachable from QML as the singleton
// RamBoosterTestBench (import Tidewisp.Test): it makes view models on a fake memory
// service whose time moves only when a test advances it, and whose free-up
// waits until the test finishes it.

#include "Gate.h"
#include "ManualFlowTimer.h"
#include "Pages/RamBooster/RamBoosterViewModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QtQml>

#include <atomic>
#include <memory>

namespace RamBoosterBench {

inline constexpr quint64 GiB = 1ull << 30;

inline RawProcessInfo process(qint32 pid, const char *name, quint64 rss)
{
    RawProcessInfo p;
    p.pid = pid;
    p.name = QString::fromUtf8(name);
    p.rss = rss;
    return p;
}

inline AppMemoryInfo group(const char *name, const char *icon, QList<RawProcessInfo> processes)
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
    QML_ELEMENT
    QML_SINGLETON
    // Free-ups that reached the fake service.
    Q_PROPERTY(int freeUpCalls READ freeUpCalls NOTIFY polled)

public:
    ~RamBoosterTestBench() override { m_gate->open(); }

    int freeUpCalls() const { return m_gate->entered(); }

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
        env.freeUp = [gate = m_gate, bytes = m_freedBytes] {
            gate->pass();
            return bytes->load();
        };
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
    Q_INVOKABLE void finishFreeUps(double bytes)
    {
        m_freedBytes->store(quint64(bytes));
        m_gate->releaseArrived();
    }
    // Re-reads freeUpCalls (the pool thread cannot signal QML).
    Q_INVOKABLE void poll() { emit polled(); }

signals:
    void polled();

private:
    std::shared_ptr<ManualFlowTimer> m_timer = std::make_shared<ManualFlowTimer>();
    // Where the pool's free-up waits until the test lets it end.
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
    std::shared_ptr<std::atomic<quint64>> m_freedBytes = std::make_shared<std::atomic<quint64>>(0);
    QDateTime m_clock = QDateTime::fromSecsSinceEpoch(1'700'000'000);
};

} // namespace RamBoosterBench
