#pragma once

#include <QString>

// What kind of link an interface is, told from its entry under
// <sysRoot>/class/net/<name>. Virtual links have no "device" entry there.
enum class NetLinkKind {
    Unknown,  // no such interface in sysfs (gone, or a name from elsewhere)
    Loopback, // IFF_LOOPBACK or ARPHRD_LOOPBACK
    Tunnel,   // tun/tap or WireGuard: a VPN's link
    Vlan,     // an 802.1Q VLAN on another link
    Cellular, // a WWAN modem's link
    Ethernet, // an Ethernet-type link with a device, not wireless
    Wireless, // a link with a device and an 802.11 PHY ("wireless" or "phy80211")
    Virtual,  // any other link without a device: bridges, veth, docker, ifb...
    Other     // a device-backed link of another hardware type
};

// Classifies `name`. Reads a handful of small sysfs files; never fails.
NetLinkKind classifyNetLink(const QString &sysRoot, const QString &name);
