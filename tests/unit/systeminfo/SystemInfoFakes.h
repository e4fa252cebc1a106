/*
 * Provides test doubles and an isolated environment for SystemInfoService tests. FakeClock is a
 * time source that the test sets or advances by hand and hands out as a std::function.
 * FakeInterfaces holds an entry list that the test swaps or marks as failing; the service reads it
 * through a NetInterfaces::Source closure that takes the lock on each call. isolatedEnvironment
 * places every root under one folder and replaces interfaces, processes and memory with empty
 * readings. Both fakes capture this in the closures they hand out, so each fake must outlive
 * whatever holds those closures.
 */
#pragma once

#include "Platform/NetInterfaces.h"
#include "Services/System/SystemInfoService.h"

#include <QList>
#include <QString>

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <ostream>
#include <net/if.h>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A clock the test moves by hand; readable from any thread.
class FakeClock
{
public:
    explicit FakeClock(double start = 1'800'000'000.0) : m_now(start) {}
    double now() const { return m_now.load(); }
    void set(double t) { m_now.store(t); }
    // The new time is written with one atomic store, so a reader on another thread sees either the
    // old time or the new one.
    void advance(double seconds) { m_now.store(m_now.load() + seconds); }
    // The lambda captures this, so the clock must outlive the returned function.
    std::function<double()> function() { return [this] { return now(); }; }

private:
    std::atomic<double> m_now;
};

// An interface list the test edits between readings.
class FakeInterfaces
{
public:
    // A link-level entry carrying byte counters, up and running unless other flags are given.
    static NetInterfaces::Entry link(const QString &name, quint32 received, quint32 sent, unsigned flags = IFF_UP | IFF_RUNNING)
    {
        NetInterfaces::Entry e;
        e.name = name;
        e.family = NetInterfaces::Family::Link;
        e.flags = flags;
        e.hasCounters = true;
        e.receivedBytes = received;
        e.sentBytes = sent;
        return e;
    }
    static NetInterfaces::Entry ipv4(const QString &name, const char *dotted, unsigned flags = IFF_UP | IFF_RUNNING)
    {
        NetInterfaces::Entry e;
        e.name = name;
        e.family = NetInterfaces::Family::IPv4;
        e.flags = flags;
        // a is zeroed first, so text that inet_pton cannot parse leaves the address at 0; a parsed
        // address is stored in network byte order.
        in_addr a{};
        ::inet_pton(AF_INET, dotted, &a);
        e.ipv4 = a.s_addr;
        return e;
    }

    // Replacing the list also ends a failure set by fail(), so the next reading succeeds again.
    void set(QList<NetInterfaces::Entry> entries)
    {
        std::lock_guard g(m_lock);
        m_entries = std::move(entries);
        m_failing = false;
    }
    void fail()
    {
        std::lock_guard g(m_lock);
        m_failing = true;
    }
    // Each call copies the list under the lock, so an edit made between readings never shows half
    // done.
    NetInterfaces::Source source()
    {
        return [this]() -> std::optional<QList<NetInterfaces::Entry>> {
            std::lock_guard g(m_lock);
            if (m_failing)
                return std::nullopt;
            return m_entries;
        };
    }

private:
    std::mutex m_lock;
    QList<NetInterfaces::Entry> m_entries;
    bool m_failing = false;
};

// An environment that touches nothing of the real machine: empty roots
// under `root`, no interfaces, no processes, a volume of nothing.
inline SystemInfoService::Environment isolatedEnvironment(const QString &root)
{
    SystemInfoService::Environment env;
    env.procRoot = root + QStringLiteral("/proc");
    env.sysRoot = root + QStringLiteral("/sys");
    env.applicationsFolder = root + QStringLiteral("/Applications");
    env.home.home = root + QStringLiteral("/home");
    env.startupVolume = root;
    // A present but empty list, which is a successful reading of no interfaces, unlike nullopt,
    // which is a failed reading.
    env.interfaces = [] { return std::optional<QList<NetInterfaces::Entry>>(QList<NetInterfaces::Entry>()); };
    env.processes = [] { return std::optional<QList<SystemInfoService::ProcessSample>>(QList<SystemInfoService::ProcessSample>()); };
    // A default MemoryInfo, whatever its members default to.
    env.memoryInfo = [] { return MemoryInfo(); };
    return env;
}
