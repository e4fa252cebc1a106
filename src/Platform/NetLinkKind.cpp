/*
 * Tells what kind of link a network interface is by probing files under <sysRoot>/class/net/<name>
 * in a fixed order. Loopback is checked first, then tunnel, VLAN and cellular by the uevent's
 * DEVTYPE. A link without a "device" entry is Virtual. Only device-backed links go on to Wireless,
 * Ethernet or Other. The order matters: a WireGuard link has no device, and is reported as Tunnel
 * rather than Virtual.
 */
#include "Platform/NetLinkKind.h"

#include "Platform/KernelFile.h"

#include <QFileInfo>

namespace {

constexpr qint64 ArphrdEther = 1;
constexpr qint64 ArphrdLoopback = 772;
constexpr qint64 IffLoopback = 0x8;

QByteArray devType(const QString &dir)
{
    // At most 16 KiB is read. A missing uevent gives an empty type, which matches none of the
    // DEVTYPE comparisons.
    const auto uevent = KernelFile::read(dir + QStringLiteral("/uevent"), 16 * 1024);
    if (!uevent)
        return {};
    for (const QByteArray &line : uevent->split('\n')) {
        if (line.startsWith("DEVTYPE="))
            return line.mid(8).trimmed();
    }
    return {};
}

bool exists(const QString &path)
{
    // lstat: "device" is a link, and its presence is what counts.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

NetLinkKind classifyNetLink(const QString &sysRoot, const QString &name)
{
    // Names that could leave the class/net folder are refused before any path is built.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return NetLinkKind::Unknown;
    const QString dir = sysRoot + QStringLiteral("/class/net/") + name;
    if (!exists(dir))
        return NetLinkKind::Unknown;

    // A missing "type" gives -1, which matches no ARPHRD value. Flags are parsed with base 0, so
    // "0x9" is read as hex: 0x9 & 0x8 = 8, loopback.
    const qint64 type = KernelFile::readInteger(dir + QStringLiteral("/type")).value_or(-1);
    bool flagsOk = false;
    const qint64 flags = KernelFile::readLine(dir + QStringLiteral("/flags")).value_or(QByteArray()).toLongLong(&flagsOk, 0);
    if (type == ArphrdLoopback || (flagsOk && (flags & IffLoopback)))
        return NetLinkKind::Loopback;

    const QByteArray kind = devType(dir);
    if (kind == "wireguard" || exists(dir + QStringLiteral("/tun_flags")))
        return NetLinkKind::Tunnel;
    if (kind == "vlan")
        return NetLinkKind::Vlan;
    if (kind == "wwan")
        return NetLinkKind::Cellular;
    // Reached only after the tunnel, VLAN and cellular checks, which apply whether or not a device
    // exists.
    if (!exists(dir + QStringLiteral("/device")))
        return NetLinkKind::Virtual;
    if (kind == "wlan" || exists(dir + QStringLiteral("/wireless")) || exists(dir + QStringLiteral("/phy80211")))
        return NetLinkKind::Wireless;
    if (type == ArphrdEther)
        return NetLinkKind::Ethernet;
    return NetLinkKind::Other;
}
