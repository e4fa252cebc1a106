/*
 * Gathers the Monitor's readings (processor, storage, network, sensors, processes, battery, model
 * and uptime) from the proc and sys roots and from Environment functions, which the constructor
 * fills with the real readers where unset. Three readings keep state between calls: processor
 * ticks under m_tickLock, network byte counters and their time under m_netLock, and the storage
 * category cache under m_categoryLock, with walks shared through m_categoryWalk. Link kinds looked
 * up by name and index are cached in m_knownKinds under m_kindLock. takeSnapshot combines several
 * readings, and updateSystemInfo runs it on a pool thread.
 */
#include "Services/System/SystemInfoService.h"

#include "Platform/Battery.h"
#include "Platform/BootTime.h"
#include "Platform/CpuBrand.h"
#include "Platform/CpuTicks.h"
#include "Platform/Dispatch.h"
#include "Platform/ProcessList.h"
#include "Platform/Sensors.h"
#include "Services/System/RamBoosterService.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <sys/stat.h>
#include <condition_variable>
#include <limits>

#include <arpa/inet.h>
#include <net/if.h>
#include <time.h>

namespace {

// Wall-clock seconds with a fractional part; the default clock behind the cache ages, rates and
// uptime, which is why those paths handle a clock set back.
double systemClock()
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Clamps a counter that went down (reset or wrapped) to a growth of 0 instead of wrapping to a
// huge value.
quint64 growth(quint64 now, quint64 before)
{
    return now >= before ? now - before : 0;
}

// The address text for an interface that is up but has no usable IPv4 address.
const QString noAddress = QStringLiteral("\u2014");

} // namespace

SystemInfoService &SystemInfoService::shared()
{
    // Never destroyed: pool threads may still be reading at exit.
    static SystemInfoService *instance = new SystemInfoService();
    return *instance;
}

SystemInfoService::SystemInfoService()
    : SystemInfoService(Environment())
{
}

// Every unset Environment member is replaced with the real reader here, so the methods below call
// them without null checks.
SystemInfoService::SystemInfoService(Environment environment)
    : m_env(std::move(environment))
    , m_categoryWalk(std::chrono::seconds(1), m_env.walkClock ? *m_env.walkClock : WaitClock::steady())
{
    if (m_env.home.home.isEmpty())
        m_env.home = HomeFolders::Environment::system();
    if (!m_env.interfaces)
        m_env.interfaces = NetInterfaces::system();
    if (!m_env.clock)
        m_env.clock = systemClock;
    if (!m_env.volumeCapacity)
        m_env.volumeCapacity = [](const QString &path) { return VolumeCapacity::read(path); };
    if (!m_env.volumeCapacityFallback)
        m_env.volumeCapacityFallback = [](const QString &path) { return VolumeCapacity::readStatfs(path); };
    if (!m_env.memoryInfo) {
        // The proc root is captured by value, so the function does not depend on m_env after
        // construction.
        m_env.memoryInfo = [root = m_env.procRoot] { return RamBoosterService::getMemoryInfo(root); };
    }
    if (!m_env.processes) {
        // The user id is resolved only when the default process reader is built; a given processes
        // function ignores it.
        if (!m_env.userId)
            m_env.userId = ProcessList::currentUserId();
        // The Monitor lists every two seconds: the owners of processes seen
        // before are not read again.
        m_env.processes = [root = m_env.procRoot, uid = *m_env.userId,
                           owners = std::make_shared<ProcessList::OwnerCache>()]() -> std::optional<QList<ProcessSample>> {
            // The shared owner cache lives in the lambda's captures, so it persists across calls
            // and copies of the function.
            const QList<ProcessList::Entry> entries = ProcessList::list(root, 0, uid, *owners);
            QList<ProcessSample> out;
            out.reserve(entries.size());
            for (const ProcessList::Entry &e : entries)
                out.append({e.pid, e.name, e.rssBytes, e.threads, e.kernelThread});
            return out;
        };
    }
    if (!m_env.folderSize)
        m_env.folderSize = [](const QString &path) { return categoryFolderSize(path); };
    if (!m_env.runWalk)
        m_env.runWalk = [](std::function<void()> work) { Dispatch::async(Dispatch::QoS::Utility, std::move(work)); };
    // Seeds the network time, though the first statsOf call sets the baseline again.
    m_lastNetTime = m_env.clock();
}

SystemInfoService::~SystemInfoService() = default;

// Sums the allocated size (st_blocks × 512) of everything that is not a folder, entering every
// folder and crossing filesystem boundaries. For example, a file with st_blocks 8 counts 4096
// bytes, whatever its length.
qint64 SystemInfoService::categoryFolderSize(const QString &path, const TreeWalker::Policy &seams)
{
    TreeWalker::Policy policy;
    policy.mountOf = seams.mountOf;
    policy.openFolder = seams.openFolder;
    policy.filesystemOf = seams.filesystemOf;
    policy.sameFilesystem = false;
    policy.stat = TreeWalker::Stat::NonFolders;
    TreeWalker walker(policy);
    qint64 total = 0;
    const TreeWalker::Result result = walker.walk(path, [&](const TreeWalker::Entry &e) {
        if (e.kind == TreeWalker::Kind::Folder)
            return TreeWalker::Answer::Enter;
        if (e.stat)
            total += qint64(e.stat->st_blocks) * 512;
        return TreeWalker::Answer::Skip;
    });
    // A root that is not a folder is measured by its own lstat; when lstat fails the result is the
    // walk's total.
    if (result.end == TreeWalker::End::RootNotFolder) {
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            return qint64(st.st_blocks) * 512;
    }
    return total;
}

// ---- Processor ----------------------------------------------------------

SystemInfoService::CPUUsage SystemInfoService::getCPUUsageDelta()
{
    quint64 user, system, idle, nice;
    {
        // The counters are read under the lock too: two callers that read
        // first and stored later could put an older baseline back.
        std::lock_guard guard(m_tickLock);
        const std::optional<CpuTicks> ticks = CpuTicks::read(m_env.procRoot);
        if (!ticks)
            return {};
        // Each growth is measured from the previous call's counters, so every call advances the
        // baseline for the next one.
        user = growth(ticks->user, m_prevUserTicks);
        system = growth(ticks->system, m_prevSystemTicks);
        idle = growth(ticks->idle, m_prevIdleTicks);
        nice = growth(ticks->nice, m_prevNiceTicks);
        m_prevUserTicks = ticks->user;
        m_prevSystemTicks = ticks->system;
        m_prevIdleTicks = ticks->idle;
        m_prevNiceTicks = ticks->nice;
    }
    // Nice ticks count in the interval but get no share of their own; they end up in total, which
    // is everything but idle. Example: user 30, system 10, idle 60, nice 0 give idle 60 %, user 30
    // %, system 10 % and total 40 %.
    const double interval = double(user) + double(system) + double(idle) + double(nice);
    // No ticks elapsed since the last call: a zeroed usage rather than a division by zero.
    if (interval == 0)
        return {};
    CPUUsage usage;
    usage.idle = double(idle) / interval * 100.0;
    usage.user = double(user) / interval * 100.0;
    usage.system = double(system) / interval * 100.0;
    usage.total = 100.0 - usage.idle;
    return usage;
}

// ---- Storage ------------------------------------------------------------

SystemInfoService::StorageInfo SystemInfoService::getStorageInfo() const
{
    const std::optional<VolumeCapacity> volume = m_env.volumeCapacity(m_env.startupVolume);
    if (!volume)
        return fallbackStorageInfo();
    // Used is clamped so that a capacity reported below the available space never gives a negative
    // value.
    return {std::max<qint64>(volume->capacity - volume->available, 0), volume->capacity, volume->available};
}

SystemInfoService::StorageInfo SystemInfoService::fallbackStorageInfo() const
{
    const std::optional<VolumeCapacity> volume = m_env.volumeCapacityFallback(m_env.startupVolume);
    // Both readers failed: every storage figure is zero.
    if (!volume)
        return {};
    return {std::max<qint64>(volume->capacity - volume->available, 0), volume->capacity, volume->available};
}

int SystemInfoService::storageWalkWaiters() const
{
    return m_categoryWalk.waiters();
}

SystemInfoService::StorageCategories SystemInfoService::getStorageCategories(qint64 totalUsed)
{
    {
        std::lock_guard guard(m_categoryLock);
        // The argument plays no part here: a cached value carries the system
        // data of the call that filled it. A clock set back makes the age
        // negative, and the value is served.
        if (m_categoryCache && m_env.clock() - m_categoryCache->time < categoryCacheTTL)
            return m_categoryCache->value;
    }
    // Callers that find the cache stale while a walk runs share that walk.
    // The body runs only while this call waits for it, so the service
    // outlives it.
    return m_categoryWalk.run(
        [this, totalUsed] {
            {
                // A walk that ended between the check above and this flight
                // has just filled the cache.
                std::lock_guard guard(m_categoryLock);
                if (m_categoryCache && m_env.clock() - m_categoryCache->time < categoryCacheTTL)
                    return m_categoryCache->value;
            }
            StorageCategories c;
            // The applications folder is taken as configured, not resolved through the home
            // folders.
            c.apps = m_env.folderSize(m_env.applicationsFolder);
            // Resolved on each walk: the user may have moved a folder.
            const HomeFolders folders(m_env.home);
            const auto size = [&](const QString &path) -> qint64 {
                const std::optional<QString> there = folders.resolve(path);
                // A folder that does not resolve counts as 0 bytes.
                return there ? m_env.folderSize(*there) : 0;
            };
            c.documents = size(QStringLiteral("~/Documents"));
            c.mail = size(QStringLiteral("~/Library/Mail"));
            // Whatever the three folders do not account for; for example, 100 GB used with 20 GB
            // apps, 30 GB documents and 5 GB mail leaves 45 GB, and a sum above the total leaves
            // 0.
            c.systemData = std::max<qint64>(totalUsed - (c.apps + c.documents + c.mail), 0);
            std::lock_guard store(m_categoryLock);
            // Stamped when the walk ends, so the cache's lifetime runs from its completion, not
            // its start.
            m_categoryCache = CategoryCacheEntry{m_env.clock(), c};
            return c;
        },
        m_env.runWalk);
}

// ---- Network ------------------------------------------------------------

NetLinkKind SystemInfoService::kindOf(const QString &name) const
{
    return classifyNetLink(m_env.sysRoot, name);
}

NetLinkKind SystemInfoService::knownKindOf(const QString &name, unsigned index) const
{
    // An index of 0 cannot tell one link from a later one of the same name, so it is never cached.
    if (index == 0)
        return kindOf(name);
    const double now = m_env.clock();
    // A clock set back makes the age negative: looked up again.
    const auto fresh = [now](const KnownKind &k) { return now - k.time >= 0 && now - k.time < kKindRescan; };
    std::lock_guard guard(m_kindLock);
    const auto known = m_knownKinds.constFind(name);
    // A cached kind is trusted only for the same interface index, so a link recreated under the
    // same name is classified again.
    if (known != m_knownKinds.cend() && known->index == index && fresh(*known))
        return known->kind;
    // Links that came and went (containers) leave nothing behind for long.
    m_knownKinds.removeIf([&](const QHash<QString, KnownKind>::iterator &it) { return !fresh(it.value()); });
    // Classified outside any other lookup and stored with its index and time; the lock stays held
    // throughout.
    const NetLinkKind kind = kindOf(name);
    m_knownKinds.insert(name, {index, now, kind});
    return kind;
}

SystemInfoService::ListKinds::ListKinds(const QList<NetInterfaces::Entry> &entries)
{
    for (const NetInterfaces::Entry &e : entries) {
        // The first link-level entry with a non-zero index wins for each name; later duplicates
        // are ignored.
        if (e.family == NetInterfaces::Family::Link && e.index != 0 && !indexes.contains(e.name))
            indexes.insert(e.name, e.index);
    }
}

bool SystemInfoService::isLeftOut(Reading reading, const NetInterfaces::Entry &entry, ListKinds &list) const
{
    QHash<QString, NetLinkKind> &kinds = list.kinds;
    auto found = kinds.find(entry.name);
    if (found == kinds.end())
        found = kinds.insert(entry.name, (entry.flags & IFF_LOOPBACK) ? NetLinkKind::Loopback
                                                                       : knownKindOf(entry.name, list.indexes.value(entry.name)));
    const QString &name = entry.name;
    const NetLinkKind kind = *found;

    // The tables by name, and the same kinds of link under this system's
    // names: the loopback is "lo0"; tun/tap and WireGuard links are "utun";
    // bridges, veth, docker and other device-less links are "bridge".
    if (name == QLatin1String("lo0") || kind == NetLinkKind::Loopback)
        return true;
    if (name.startsWith(QLatin1String("utun")) || kind == NetLinkKind::Tunnel)
        return true;
    if (name.startsWith(QLatin1String("bridge")) || kind == NetLinkKind::Virtual)
        return true;
    if (reading == Reading::PerInterface) {
        // Extra names excluded only from the per-interface reading; the totals and the interface
        // list keep them.
        static const char *const prefixes[] = {"gif", "stf", "awdl", "llw", "anpi", "XHC"};
        for (const char *prefix : prefixes) {
            if (name.startsWith(QLatin1String(prefix)))
                return true;
        }
    }
    return false;
}

QList<NetInterfaces::Entry> SystemInfoService::countedLinks(const QList<NetInterfaces::Entry> &entries,
                                                            Reading reading) const
{
    ListKinds kinds(entries);
    QList<NetInterfaces::Entry> out;
    for (const NetInterfaces::Entry &e : entries) {
        // Only link-level entries carry byte counters, so address entries never reach the sums.
        if (e.family == NetInterfaces::Family::Link && e.hasCounters && !isLeftOut(reading, e, kinds))
            out.append(e);
    }
    return out;
}

SystemInfoService::NetworkStats SystemInfoService::getNetworkStats()
{
    // The counters are read under the lock with their time: a caller that
    // waited for it behind another would otherwise store counters older than
    // that caller's as the baseline, and the next rate would count them twice.
    std::lock_guard guard(m_netLock);
    // The interface list and the rate baseline are read and updated together, under the lock.
    return statsOf(m_env.interfaces());
}

QList<SystemInfoService::InterfaceInfo> SystemInfoService::getNetworkInterfaces() const
{
    return interfacesOf(m_env.interfaces());
}

SystemInfoService::Network SystemInfoService::getNetwork()
{
    std::optional<QList<NetInterfaces::Entry>> entries;
    NetworkStats stats;
    {
        std::lock_guard guard(m_netLock); // as in getNetworkStats()
        entries = m_env.interfaces();
        // One interface read feeds both the stats and the list, so the two agree.
        stats = statsOf(entries);
    }
    return {stats, interfacesOf(entries)};
}

SystemInfoService::NetworkStats SystemInfoService::statsOf(const std::optional<QList<NetInterfaces::Entry>> &entries)
{
    if (!entries || entries->isEmpty())
        return {};

    quint64 received = 0;
    quint64 sent = 0;
    for (const NetInterfaces::Entry &e : countedLinks(*entries, Reading::Totals)) {
        received += e.receivedBytes;
        sent += e.sentBytes;
    }

    NetworkStats stats;
    stats.totalDownload = received;
    stats.totalUpload = sent;

    const double now = m_env.clock();
    // The first reading only sets the baseline, so its speeds are 0.
    if (m_isFirstNetRead) {
        m_lastNetInBytes = received;
        m_lastNetOutBytes = sent;
        m_lastNetTime = now;
        m_isFirstNetRead = false;
        return stats;
    }
    const double interval = now - m_lastNetTime;
    if (interval > 0.1) {
        // Bytes per second since the baseline; for example, 1,000,000 bytes received over 2.0 s
        // gives 500,000.
        stats.downloadSpeed = quint64(double(growth(received, m_lastNetInBytes)) / interval);
        stats.uploadSpeed = quint64(double(growth(sent, m_lastNetOutBytes)) / interval);
    } else if (interval >= 0) {
        return stats; // too soon: keep the baseline for a longer interval
    }
    // A clock set back lands here too: measuring from a stored time in the
    // future would hold the rates at 0 until the clock caught up with it.
    m_lastNetInBytes = received;
    m_lastNetOutBytes = sent;
    m_lastNetTime = now;
    return stats;
}

QList<SystemInfoService::InterfaceByteStats> SystemInfoService::getNetworkStatsPerInterface() const
{
    const auto entries = m_env.interfaces();
    if (!entries || entries->isEmpty())
        return {};

    QMap<QString, InterfaceByteStats> byName;
    for (const NetInterfaces::Entry &e : countedLinks(*entries, Reading::PerInterface))
        byName.insert(e.name, {e.name, quint64(e.receivedBytes), quint64(e.sentBytes), e.index});
    return byName.values();
}

QString SystemInfoService::displayName(const QString &interfaceName) const
{
    const NetLinkKind kind = kindOf(interfaceName);
    // The name prefix and the kind both lead here; only a Wireless kind gives "Wi-Fi", so an "en"
    // link of any other kind is "Ethernet".
    if (interfaceName.startsWith(QLatin1String("en")) || kind == NetLinkKind::Ethernet || kind == NetLinkKind::Wireless)
        return kind == NetLinkKind::Wireless ? QStringLiteral("Wi-Fi") : QStringLiteral("Ethernet");
    if (interfaceName.startsWith(QLatin1String("pdp_ip")) || kind == NetLinkKind::Cellular)
        return QStringLiteral("Cellular");
    if (interfaceName.startsWith(QLatin1String("ipsec")) || interfaceName.startsWith(QLatin1String("utun"))
        || kind == NetLinkKind::Tunnel)
        return QStringLiteral("VPN");
    if (interfaceName.startsWith(QLatin1String("vlan")) || kind == NetLinkKind::Vlan)
        return QStringLiteral("VLAN");
    if (interfaceName.startsWith(QLatin1String("fw")))
        return QStringLiteral("FireWire");
    // Anything unrecognized shows its own name upper-cased, "foo0" as "FOO0".
    return interfaceName.toUpper();
}

QList<SystemInfoService::InterfaceInfo>
SystemInfoService::interfacesOf(const std::optional<QList<NetInterfaces::Entry>> &entries) const
{
    if (!entries || entries->isEmpty())
        return {};

    ListKinds kinds(*entries);
    QHash<QString, QString> addresses;
    QSet<QString> upNames;
    for (const NetInterfaces::Entry &e : *entries) {
        if (isLeftOut(Reading::List, e, kinds))
            continue;
        if (e.family == NetInterfaces::Family::IPv4) {
            // A buffer sized for the longest dotted IPv4 text, so inet_ntop cannot run out of
            // room.
            char text[INET_ADDRSTRLEN] = {};
            struct in_addr address = {};
            address.s_addr = e.ipv4;
            if (::inet_ntop(AF_INET, &address, text, sizeof text)) {
                const QString dotted = QString::fromLatin1(text);
                if (dotted != QLatin1String("0.0.0.0"))
                    addresses.insert(e.name, dotted);
            }
        }
        // A name counts as up if any of its entries carries the up flag without the loopback flag.
        if ((e.flags & IFF_UP) && !(e.flags & IFF_LOOPBACK))
            upNames.insert(e.name);
    }

    // Sorted so the six interfaces kept are the first six names in order, not a hash order that
    // varies.
    QStringList names(upNames.cbegin(), upNames.cend());
    std::sort(names.begin(), names.end());
    QList<InterfaceInfo> out;
    for (const QString &name : names) {
        if (out.size() == 6)
            break;
        out.append({name, addresses.value(name, noAddress), true});
    }
    return out;
}

// ---- Sensors ------------------------------------------------------------

std::optional<double> SystemInfoService::getTemperature() const
{
    // Readings of 20 °C or less, or 120 °C or more, are rejected, with both bounds excluded.
    return Sensors(m_env.sysRoot).temperature([](double celsius) { return celsius > 20.0 && celsius < 120.0; });
}

std::optional<int> SystemInfoService::getFanSpeed() const
{
    // Only 1 to 19,999 rpm counts, so a stopped or absent fan reads as no value.
    return Sensors(m_env.sysRoot).fanSpeed([](int rpm) { return rpm >= 1 && rpm <= 19999; });
}

// ---- Processes ----------------------------------------------------------

std::optional<QList<SystemInfoService::ProcessSample>> SystemInfoService::listProcesses() const
{
    return m_env.processes();
}

QList<AppProcessInfo> SystemInfoService::getTopProcesses(int limit) const
{
    if (limit <= 0)
        return {};
    const auto processes = listProcesses();
    return processes ? topOf(*processes, limit) : QList<AppProcessInfo>();
}

int SystemInfoService::getThreadCount() const
{
    const auto processes = listProcesses();
    return processes ? threadsOf(*processes) : 0;
}

SystemInfoService::ProcessOverview SystemInfoService::getProcessOverview(int limit) const
{
    const auto processes = listProcesses();
    if (!processes)
        return {};
    // Both parts come from one process listing; a limit of 0 or less still gives the thread count.
    return {limit > 0 ? topOf(*processes, limit) : QList<AppProcessInfo>(), threadsOf(*processes)};
}

QList<AppProcessInfo> SystemInfoService::topOf(const QList<ProcessSample> &processes, int limit)
{
    if (limit <= 0)
        return {};
    // Kernel threads stand where the kernel's own task stands: never listed.
    QList<const ProcessSample *> kept;
    kept.reserve(processes.size());
    for (const ProcessSample &p : processes) {
        // Kernel threads, processes without a positive pid or a name, and the kernel's own task
        // are all left out.
        if (p.pid <= 0 || p.kernelThread || p.name.isEmpty() || p.name == QLatin1String("kernel_task"))
            continue;
        kept.append(&p);
    }
    // Largest resident first; equal sizes keep list order.
    std::stable_sort(kept.begin(), kept.end(), [](const ProcessSample *a, const ProcessSample *b) {
        return a->residentBytes > b->residentBytes;
    });

    QList<AppProcessInfo> out;
    const qsizetype count = std::min<qsizetype>(limit, kept.size());
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const ProcessSample &p = *kept[i];
        AppProcessInfo info;
        // Keeps only the part after the last '/', so a name given as a path shows as its final
        // component.
        info.name = p.name.section(QLatin1Char('/'), -1);
        info.cpuUsage = 0;
        // In mebibytes: 52,428,800 bytes gives 50.0.
        info.ramMB = double(p.residentBytes) / 1048576.0;
        info.pid = p.pid;
        out.append(std::move(info));
    }
    return out;
}

int SystemInfoService::threadsOf(const QList<ProcessSample> &processes)
{
    // Kernel threads stand where the kernel's own task (identifier 0) stands,
    // which the count leaves out.
    qint64 sum = 0;
    for (const ProcessSample &p : processes) {
        if (p.pid > 0 && !p.kernelThread)
            sum += std::max(p.threads, 0);
    }
    return int(std::min<qint64>(sum, std::numeric_limits<int>::max()));
}

// ---- Battery, model, uptime ---------------------------------------------

SystemInfoService::BatteryInfo SystemInfoService::getBatteryInfo() const
{
    const std::optional<Battery> battery = Battery::read(m_env.sysRoot);
    if (!battery)
        return {};
    return {battery->level, battery->charging, battery->timeRemaining};
}

QString SystemInfoService::getCPUModel() const
{
    const QString brand = CpuBrand::read(m_env.procRoot);
    const qsizetype cut = brand.indexOf(QLatin1String(" ("));
    // The brand up to its first " (": "Model 7 (8 cores)" gives "Model 7"; a brand without one is
    // kept whole.
    return cut >= 0 ? brand.left(cut) : brand;
}

QString SystemInfoService::getUptime() const
{
    // An unreadable boot time counts from 1970, as a zeroed record would.
    const qint64 boot = BootTime::read(m_env.procRoot).value_or(0);
    const double elapsed = m_env.clock() - double(boot);
    // A clock set before the boot time would give a negative text.
    return uptimeText(elapsed > 0 ? qint64(std::trunc(elapsed)) : 0);
}

QString SystemInfoService::uptimeText(qint64 s)
{
    // Whole units, rounded down: 90,061 s gives "1d 1h", 3,700 s gives "1h 1m" and 59 s gives
    // "0m".
    if (s >= 86400)
        return QStringLiteral("%1d %2h").arg(s / 86400).arg((s / 3600) % 24);
    if (s >= 3600)
        return QStringLiteral("%1h %2m").arg(s / 3600).arg((s % 3600) / 60);
    return QStringLiteral("%1m").arg(s / 60);
}

// ---- Snapshot -----------------------------------------------------------

SystemInfo SystemInfoService::takeSnapshot()
{
    // This advances the processor baseline, so a snapshot and a separate getCPUUsageDelta call
    // each measure only part of the interval.
    const CPUUsage cpu = getCPUUsageDelta();

    const MemoryInfo memory = m_env.memoryInfo();
    // Free, inactive, speculative, purgeable and external memory all count as available here; used
    // is the rest of the total, clamped at 0.
    const quint64 available = memory.freeBytes + memory.inactiveBytes + memory.speculativeBytes
                              + memory.purgeableBytes + memory.externalBytes;
    const quint64 used = available > memory.totalBytes ? 0 : memory.totalBytes - available;
    // Zero total memory (an unreadable meminfo) gives 0 rather than a division by zero.
    const double ramFraction = memory.totalBytes == 0 ? 0.0 : double(used) / double(memory.totalBytes);

    const StorageInfo storage = getStorageInfo();
    const std::optional<double> temperature = getTemperature();
    const std::optional<int> fan = getFanSpeed();

    SystemInfo info;
    info.cpuUsage = cpu.total / 100.0;
    info.ramUsage = ramFraction;
    info.storageUsed = storage.used;
    info.storageCapacity = storage.capacity;
    // An absent temperature becomes -1.0 and an absent fan speed 0.
    info.temperature = temperature.value_or(-1.0);
    info.fanSpeed = fan.value_or(0);
    return info;
}

void SystemInfoService::updateSystemInfo(std::function<void(std::optional<SystemInfo>)> completion)
{
    // This captures this; shared() is never destroyed, so the pool task cannot outlive it. The
    // completion runs on the pool thread and always receives a value.
    Dispatch::async(Dispatch::QoS::UserInitiated, [this, completion = std::move(completion)] {
        const SystemInfo info = takeSnapshot();
        if (completion)
            completion(info);
    });
}
