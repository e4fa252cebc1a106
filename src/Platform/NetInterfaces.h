#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The system's list of interface addresses (getifaddrs), reduced to what the
// network readings use. Link-layer entries (AF_PACKET) carry the interface's
// byte counters from its struct rtnl_link_stats, which the kernel keeps as
// unsigned 32-bit numbers: they restart from 0 after 4,294,967,295.
class NetInterfaces
{
public:
    enum class Family { Link, IPv4, Other };

    struct Entry
    {
        QString name;
        Family family = Family::Other;
        unsigned flags = 0;      // IFF_* of the interface
        bool hasCounters = false; // a link entry with its statistics record
        quint32 receivedBytes = 0;
        quint32 sentBytes = 0;
        quint32 ipv4 = 0;         // IPv4 entries: the address, network byte order
        // Link entries: the kernel's interface index, new whenever the
        // interface is re-created (a replug, a driver reload). 0 when unknown.
        unsigned index = 0;
    };

    // Where a reading gets its list: the live system by default, a fixed list
    // in tests. nullopt stands for a failed getifaddrs.
    using Source = std::function<std::optional<QList<Entry>>()>;

    // The live list. Entries without a name are left out; an entry without
    // an address is reported with family Other.
    static std::optional<QList<Entry>> read();

    // A source that returns read().
    static Source system();
};
