/*
 * Copies the system's interface address list from getifaddrs into Entry values. Each named node
 * becomes one entry: a link-layer node brings its interface index and byte counters, an IPv4 node
 * its address, and any other node only its name and flags. The kernel's list is freed before the
 * copies are returned.
 */
#include "Platform/NetInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_link.h>
#include <linux/if_packet.h>
#include <netinet/in.h>
#include <sys/socket.h>

std::optional<QList<NetInterfaces::Entry>> NetInterfaces::read()
{
    struct ifaddrs *list = nullptr;
    // nullopt, unlike an empty list, tells a failed call from a system without interfaces.
    if (::getifaddrs(&list) != 0)
        return std::nullopt;
    QList<Entry> entries;
    for (const struct ifaddrs *it = list; it; it = it->ifa_next) {
        if (!it->ifa_name || !*it->ifa_name)
            continue;
        Entry e;
        e.name = QString::fromUtf8(it->ifa_name);
        e.flags = it->ifa_flags;
        if (it->ifa_addr && it->ifa_addr->sa_family == AF_PACKET) {
            e.family = Family::Link;
            // sll_ifindex is a signed int; it is stored as unsigned.
            e.index = unsigned(reinterpret_cast<const struct sockaddr_ll *>(it->ifa_addr)->sll_ifindex);
            // A link node may come without its statistics record; hasCounters then stays false and
            // both counters stay 0.
            if (it->ifa_data) {
                const auto *stats = static_cast<const struct rtnl_link_stats *>(it->ifa_data);
                e.hasCounters = true;
                e.receivedBytes = stats->rx_bytes;
                e.sentBytes = stats->tx_bytes;
            }
        } else if (it->ifa_addr && it->ifa_addr->sa_family == AF_INET) {
            e.family = Family::IPv4;
            e.ipv4 = reinterpret_cast<const struct sockaddr_in *>(it->ifa_addr)->sin_addr.s_addr;
        }
        entries.append(std::move(e));
    }
    ::freeifaddrs(list);
    return entries;
}

NetInterfaces::Source NetInterfaces::system()
{
    // read() runs on each call of the source, so every reading sees a fresh list.
    return [] { return read(); };
}
