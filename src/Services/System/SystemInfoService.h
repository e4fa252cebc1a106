#pragma once

#include "Models/MemoryModels.h"
#include "Models/AppProcessInfo.h"
#include "Models/Models.h"
#include "Models/SystemInfo.h"
#include "Platform/HomeFolders.h"
#include "Platform/NetInterfaces.h"
#include "Platform/NetLinkKind.h"
#include "Platform/SingleFlight.h"
#include "Platform/TreeWalker.h"
#include "Platform/VolumeCapacity.h"
#include "Platform/WaitClock.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The process-wide reader of the machine's live state: processor load,
// storage, network counters and interfaces, sensors, processes, battery,
// processor model, thread count and uptime. Every reading is a synchronous
// call that asks the system at that moment and may run on any thread; the
// only state kept between calls is the processor tick sums of the previous
// load reading, the storage categories of the last walk (served for 300 s)
// and the network totals of the previous rate reading.
class SystemInfoService
{
public:
    // Allocated bytes of the three measured folders, and the rest of the used
    // space at the time they were measured.
    struct StorageCategories
    {
        qint64 apps = 0;
        qint64 documents = 0;
        qint64 mail = 0;
        qint64 systemData = 0;

        bool operator==(const StorageCategories &) const = default;
    };

    struct NetworkStats
    {
        quint64 downloadSpeed = 0; // received bytes per second
        quint64 uploadSpeed = 0;   // sent bytes per second
        quint64 totalDownload = 0; // summed received bytes
        quint64 totalUpload = 0;   // summed sent bytes

        bool operator==(const NetworkStats &) const = default;
    };

    // One interface's raw counters: unsigned 32-bit numbers widened, so they
    // restart from 0 after 4,294,967,295.
    struct InterfaceByteStats
    {
        QString name;
        quint64 downloadBytes = 0;
        quint64 uploadBytes = 0;
        unsigned kernelIndex = 0; // the kernel's interface index; 0 when unknown

        bool operator==(const InterfaceByteStats &) const = default;
    };

    struct InterfaceInfo
    {
        QString name;
        QString address;      // dotted IPv4 address, or "—" when there is none
        bool isActive = true; // every record the service makes is active

        bool operator==(const InterfaceInfo &) const = default;
    };

    // Processor time shares in percent, 0 to 100; total = 100 - idle.
    struct CPUUsage
    {
        double total = 0;
        double user = 0;
        double system = 0;
        double idle = 100;
    };

    // Byte counts of the startup volume.
    struct StorageInfo
    {
        qint64 used = 0;
        qint64 capacity = 0;
        qint64 available = 0;

        bool operator==(const StorageInfo &) const = default;
    };

    struct BatteryInfo
    {
        double level = 100;       // percent of full charge
        bool charging = false;
        double timeRemaining = 0; // hours

        bool operator==(const BatteryInfo &) const = default;
    };

    // One process as the process reader reports it.
    struct ProcessSample
    {
        qint32 pid = 0;
        QString name;             // executable's base name, else the kernel's name
        quint64 residentBytes = 0;
        qint32 threads = 0;
        bool kernelThread = false; // no user memory and no executable
    };

    // Everything the readings touch of the machine. Unset members take the
    // real ones; tests put fixture trees, fake lists and clocks here.
    struct Environment
    {
        QString procRoot = QStringLiteral("/proc");
        QString sysRoot = QStringLiteral("/sys");
        QString startupVolume = QStringLiteral("/");
        // Folders of the storage categories. "~/Documents" and
        // "~/Library/Mail" resolve through HomeFolders over `home`; an empty
        // home means this process's user and variables.
        QString applicationsFolder = QStringLiteral("/Applications");
        HomeFolders::Environment home;
        // Default: getifaddrs.
        NetInterfaces::Source interfaces;
        // Seconds since 1970. Default: the system clock.
        std::function<double()> clock;
        // The volume's capacity; default statvfs. The fallback, default
        // statfs, is asked when the first gives nothing.
        std::function<std::optional<VolumeCapacity>(const QString &path)> volumeCapacity;
        std::function<std::optional<VolumeCapacity>(const QString &path)> volumeCapacityFallback;
        // Default: the memory service's snapshot from procRoot.
        std::function<MemoryInfo()> memoryInfo;
        // The real user id whose processes the readings see. Unset: this
        // process's user.
        std::optional<quint32> userId;
        // The processes of userId; nullopt when the list cannot be read.
        // Default: the process list of procRoot.
        std::function<std::optional<QList<ProcessSample>>()> processes;
        // Allocated bytes of one category folder. Default: its whole tree.
        std::function<qint64(const QString &path)> folderSize;
        // Where a category walk runs. Default: the utility pool.
        std::function<void(std::function<void()>)> runWalk;
        // Times the 1 s a caller gives runWalk's pool to pick its walk up
        // before walking itself. Default: the steady clock. Must outlive the
        // service.
        WaitClock *walkClock = nullptr;
    };

    // The one instance of the process, on the real machine. Created on first
    // use (safe from several threads at once) and never destroyed.
    static SystemInfoService &shared();

    // A service over the real machine, or over `environment`. The process
    // uses shared(); tests and tools make their own.
    SystemInfoService();
    explicit SystemInfoService(Environment environment);
    ~SystemInfoService();
    SystemInfoService(const SystemInfoService &) = delete;
    SystemInfoService &operator=(const SystemInfoService &) = delete;

    // Processor load since the previous call by any caller, from the tick
    // sums over all processors. Reads and replaces the stored sums as one
    // step, so concurrent callers each see a whole interval. A state whose
    // sum shrank contributes 0 and its new sum becomes the baseline.
    // (0, 0, 0, 100) when the counters cannot be read (nothing stored) or no
    // tick passed. The first call covers the time since boot.
    CPUUsage getCPUUsageDelta();

    // Used, capacity and available bytes of the startup volume; used is never
    // below 0. The fallback's figures when the first reading fails; all 0
    // when both fail.
    StorageInfo getStorageInfo() const;

    // Allocated sizes of "/Applications", ~/Documents and ~/Library/Mail
    // (where HomeFolders puts them; a Documents folder that is missing there
    // counts 0, never the whole home), and
    // systemData = totalUsed minus those, floored at 0. A result is served
    // unchanged for 300 s from when it was stored, whatever `totalUsed` is
    // (a clock set back keeps serving it). Otherwise the folders are walked on
    // the utility pool while the caller waits: seconds or more. A caller that
    // finds a walk already running waits for that walk instead of starting
    // another. Each caller sees the old or the new cached value whole.
    StorageCategories getStorageCategories(qint64 totalUsed);

    // Callers of getStorageCategories waiting on a walk that another caller
    // started (0 when none). Any thread; for tests and diagnostics.
    int storageWalkWaiters() const;

    // Summed counters of the counted link-layer interfaces and the transfer
    // rates since the previous stored reading. The first call stores the sums
    // and reports rates 0; a call more than 0.1 s after the stored time
    // reports the growth per second (0 for a sum that shrank) and stores the
    // new sums; a call within 0.1 s reports rates 0 and stores nothing. A
    // call dated before the stored time (the clock was set back) reports
    // rates 0 and stores its sums and time as the new baseline.
    // All zeros, nothing stored, when the interface list cannot be read.
    NetworkStats getNetworkStats();

    // Each counted interface's raw counters and kernel index, one record per
    // name in name order, for the data-usage count. Empty when the interface
    // list cannot be read.
    QList<InterfaceByteStats> getNetworkStatsPerInterface() const;

    // Display name of an interface: "Wi-Fi", "Ethernet", "Cellular", "VPN",
    // "VLAN", "FireWire", else the name in upper case. Cheap; main thread
    // callers are fine.
    QString displayName(const QString &interfaceName) const;

    // At most 6 interfaces that are up, not loopback and counted for the
    // list, in ascending text order, each with its IPv4 address other than
    // 0.0.0.0 or "—". Empty when the interface list cannot be read.
    QList<InterfaceInfo> getNetworkInterfaces() const;

    struct Network
    {
        NetworkStats stats;
        QList<InterfaceInfo> interfaces;
    };
    // getNetworkStats() and getNetworkInterfaces() from one reading of the
    // interface list, with the same results and the same stored rate state
    // as the two calls made one after the other. Any thread.
    Network getNetwork();

    // Processor temperature in degrees Celsius, strictly between 20 and 120,
    // from the first sensor source that has one; nullopt otherwise.
    std::optional<double> getTemperature() const;

    // Fan speed in revolutions per minute, 1 to 19,999, from the first fan
    // that has one; nullopt otherwise.
    std::optional<int> getFanSpeed() const;

    // At most `limit` of the user's processes (Environment::userId), most
    // resident memory first (equal sizes keep the list's order), kernel
    // threads and nameless processes left out; each
    // record new, with cpuUsage 0. Empty for a limit of 0 or less, or when
    // the process list cannot be read.
    QList<AppProcessInfo> getTopProcesses(int limit) const;

    // Level, charging flag and hours remaining of the machine's battery;
    // (100, false, 0) without one.
    BatteryInfo getBatteryInfo() const;

    // The processor's brand text cut before its first " ("; empty when
    // unknown. Cheap.
    QString getCPUModel() const;

    // Threads of the user's processes (the same set the top processes come
    // from) added up, the kernel's own threads left out; 0 when the list
    // cannot be read.
    int getThreadCount() const;

    // getTopProcesses(limit) and getThreadCount() from one reading of the
    // process list, as the Monitor's pass asks for both: the same results
    // for the same list, at half the cost.
    struct ProcessOverview
    {
        QList<AppProcessInfo> top;
        int threads = 0;
    };
    ProcessOverview getProcessOverview(int limit) const;

    // Time since boot: "42m", "5h 12m" or "3d 4h". An unreadable boot time
    // counts from 1970.
    QString getUptime() const;

    // Takes a snapshot (processor share, memory fraction, storage,
    // temperature or -1, fan speed or 0) on the user-initiated pool and calls
    // `completion` there, exactly once, always with a value. Returns at once;
    // the service must outlive the work (shared() always does).
    void updateSystemInfo(std::function<void(std::optional<SystemInfo>)> completion);

    // The snapshot itself, taken on the calling thread.
    SystemInfo takeSnapshot();

    // How long a walked categories value is served, in seconds.
    static constexpr double categoryCacheTTL = 300.0;

    // Bytes allocated on disk (st_blocks x 512) by the files under a category
    // folder: hidden files included, symbolic links never followed (a link
    // counts its own blocks), folders themselves adding nothing, mounts below
    // it entered but never a pseudo file system, and a branch that cannot be
    // opened or an entry that cannot be examined passed over. 0 when nothing
    // exists at the path; the allocated size of the item itself when it is
    // not a folder. Only the seams of `seams` are used (mountOf, openFolder,
    // filesystemOf); the rest of the walk's policy is its own. Any thread;
    // blocks for the whole walk.
    static qint64 categoryFolderSize(const QString &path, const TreeWalker::Policy &seams = {});

    // Texts of the uptime for a number of seconds since boot.
    static QString uptimeText(qint64 seconds);

private:
    enum class Reading { Totals, PerInterface, List };

    StorageInfo fallbackStorageInfo() const;
    // Whether the reading leaves out the entry's interface. `kinds` holds the
    // kinds already looked up for one list, so each interface is looked up
    // once however many entries it has.
    struct ListKinds
    {
        explicit ListKinds(const QList<NetInterfaces::Entry> &entries);
        QHash<QString, unsigned> indexes; // of the link entries that have one
        QHash<QString, NetLinkKind> kinds;
    };
    bool isLeftOut(Reading reading, const NetInterfaces::Entry &entry, ListKinds &kinds) const;
    // The link entries with counters that a counter reading keeps, in order.
    QList<NetInterfaces::Entry> countedLinks(const QList<NetInterfaces::Entry> &entries, Reading reading) const;
    NetLinkKind kindOf(const QString &name) const;
    // Rates against the stored baseline, which it moves on; m_netLock held.
    NetworkStats statsOf(const std::optional<QList<NetInterfaces::Entry>> &entries);
    QList<InterfaceInfo> interfacesOf(const std::optional<QList<NetInterfaces::Entry>> &entries) const;
    // kindOf, kept for a link with a kernel index (0: none, looked up each time).
    NetLinkKind knownKindOf(const QString &name, unsigned index) const;
    std::optional<QList<ProcessSample>> listProcesses() const;
    static QList<AppProcessInfo> topOf(const QList<ProcessSample> &processes, int limit);
    static int threadsOf(const QList<ProcessSample> &processes);

    Environment m_env;

    // Processor tick sums of the previous load reading.
    std::mutex m_tickLock;
    quint64 m_prevUserTicks = 0;
    quint64 m_prevSystemTicks = 0;
    quint64 m_prevIdleTicks = 0;
    quint64 m_prevNiceTicks = 0;

    // The last walked categories and the walk in progress, if any.
    struct CategoryCacheEntry
    {
        double time = 0;
        StorageCategories value;
    };
    std::mutex m_categoryLock;
    std::optional<CategoryCacheEntry> m_categoryCache;
    SingleFlight<StorageCategories> m_categoryWalk;

    // The kinds of links already looked up, by name, with the kernel index
    // they had and when they were looked up: a link's folder is read again
    // only when it is re-created or renamed, or after kKindRescan seconds.
    struct KnownKind
    {
        unsigned index = 0;
        double time = 0;
        NetLinkKind kind = NetLinkKind::Unknown;
    };
    static constexpr double kKindRescan = 60.0;
    mutable std::mutex m_kindLock;
    mutable QHash<QString, KnownKind> m_knownKinds;

    // Network rate state.
    std::mutex m_netLock;
    quint64 m_lastNetInBytes = 0;
    quint64 m_lastNetOutBytes = 0;
    double m_lastNetTime = 0;
    bool m_isFirstNetRead = true;
};
