/*
 * Samples the machine for the Monitor page off the main thread and hands the figures back group by
 * group. The constructor fills every unset reading of the Environment through withDefaults and
 * shares the result with every pass. update() packs that environment, the storage join, a hand-off
 * to this object and a life token into a Pass and starts runPass on the pool. runPass reads and
 * posts processor, memory, sensors, processes and network, then hands the storage step to
 * StorageJoin, whose resume runs finishPass for storage, battery and uptime. The apply methods run
 * inside those posts on the main thread and set the eight groups' figures.
 */
#include "Pages/Monitor/SystemMonitorViewModel.h"

#include "Pages/Monitor/MonitorDisplay.h"
#include "Platform/Format.h"
#include "Services/System/RamBoosterService.h"

#include <mutex>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// Memory amounts are divided by 2^30 while storage amounts below are divided by 10^9, so the two
// pages' units differ on purpose.
constexpr double kGibibyte = 1073741824.0; // 2^30
constexpr double kGigabyte = 1e9;

// Fills every reading the caller left unset with the real one.
SystemMonitorViewModel::Environment withDefaults(SystemMonitorViewModel::Environment env)
{
    // The shared service is made only when a reading needs it, so a view
    // model over fakes never touches the machine.
    const bool processesGiven = env.processOverview || (env.topProcesses && env.threadCount);
    // Either the combined reading or both halves count as given; one half alone still needs the
    // service for the other.
    const bool networkGiven = env.network || (env.networkStats && env.networkInterfaces);
    // memoryInfo and processorCount are left out because their defaults use the memory service and
    // sysconf, never `service`.
    const bool complete = env.cpuUsage && env.temperature && env.fanSpeed && processesGiven && networkGiven && env.storageInfo && env.storageCategories && env.batteryInfo
        && env.uptime && env.cpuModel;
    SystemInfoService *service = env.service;
    // An explicit service wins; a complete set of fakes leaves `service` null, and no default
    // below that captures it is then built.
    if (!service && !complete)
        service = &SystemInfoService::shared();
    if (!env.cpuUsage)
        env.cpuUsage = [service] { return service->getCPUUsageDelta(); };
    if (!env.memoryInfo)
        env.memoryInfo = [] { return RamBoosterService::getMemoryInfo(); };
    if (!env.temperature)
        env.temperature = [service] { return service->getTemperature(); };
    if (!env.fanSpeed)
        env.fanSpeed = [service] { return service->getFanSpeed(); };
    // With exactly one of topProcesses and threadCount given, the other comes from the service and
    // the two are combined, so a test can fake one half only.
    if (!env.processOverview) {
        if (!env.topProcesses && !env.threadCount) {
            // Both from one walk of the process list: it is the costliest
            // reading of the pass.
            env.processOverview = [service](int limit) { return service->getProcessOverview(limit); };
        } else {
            if (!env.topProcesses)
                env.topProcesses = [service](int limit) { return service->getTopProcesses(limit); };
            if (!env.threadCount)
                env.threadCount = [service] { return service->getThreadCount(); };
            // The function objects are copied into the lambda, so the combined reading does not
            // depend on env after it is returned; top is read before the thread count.
            env.processOverview = [top = env.topProcesses, count = env.threadCount](int limit) {
                SystemInfoService::ProcessOverview overview;
                overview.top = top(limit);
                overview.threads = count();
                return overview;
            };
        }
    }
    // Same rule as the processes step: one half given means the other half is read from the
    // service and the two are joined.
    if (!env.network) {
        if (!env.networkStats && !env.networkInterfaces) {
            // One reading of the interface list for the rates and the list.
            env.network = [service] { return service->getNetwork(); };
        } else {
            if (!env.networkStats)
                env.networkStats = [service] { return service->getNetworkStats(); };
            if (!env.networkInterfaces)
                env.networkInterfaces = [service] { return service->getNetworkInterfaces(); };
            env.network = [stats = env.networkStats, links = env.networkInterfaces] {
                SystemInfoService::Network network;
                network.stats = stats();
                network.interfaces = links();
                return network;
            };
        }
    }
    if (!env.storageInfo)
        env.storageInfo = [service] { return service->getStorageInfo(); };
    if (!env.storageCategories)
        env.storageCategories = [service](qint64 totalUsed) { return service->getStorageCategories(totalUsed); };
    if (!env.batteryInfo)
        env.batteryInfo = [service] { return service->getBatteryInfo(); };
    if (!env.uptime)
        env.uptime = [service] { return service->getUptime(); };
    if (!env.cpuModel)
        env.cpuModel = [service] { return service->getCPUModel(); };
    if (!env.processorCount)
        env.processorCount = [] { return int(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN))); };
    return env;
}

} // namespace

// What one pass carries from step to step, on whichever pool thread runs it.
struct SystemMonitorViewModel::Pass
{
    // Shared, not borrowed, so the readings stay callable for a pass still running after the view
    // model is gone.
    std::shared_ptr<const Environment> env;
    std::shared_ptr<StorageJoin> storageJoin;
    // The only way a pass reaches the view model; the doc comment of the class describes its
    // main-thread check.
    Dispatch::Handoff back;
    SystemMonitorViewModel *owner = nullptr; // touched only inside back.post(), on the main thread
    // Taken from the current run of m_life in update(); cancelled once the object is gone.
    RunGuard::Token life;

    bool ownerGone() const { return life.isCancelled(); }
};

// The storage categories reading of this object's passes. While one pass
// waits for it, later passes park their remaining steps here instead of
// blocking a pool thread in the service's single flight; the reading's end
// resumes each of them with the same result the flight would have given.
struct SystemMonitorViewModel::StorageJoin
{
    using Resume = std::function<void(const SystemInfoService::StorageCategories &)>;

    std::mutex lock;
    // True while one caller is inside categories(); later callers park instead of starting a
    // second walk.
    bool reading = false;
    std::vector<Resume> parked;

    // Runs `resume` with the categories: on this thread after reading them,
    // or later on a pool thread when a reading is already under way.
    // `parkedNote` (may be empty) is told after `resume` has been parked.
    void read(const std::function<SystemInfoService::StorageCategories(qint64)> &categories, qint64 totalUsed,
              Resume resume, const std::function<void()> &parkedNote)
    {
        {
            std::unique_lock guard(lock);
            // Parked callers get the categories computed for the first caller's totalUsed, not
            // their own.
            if (reading) {
                parked.push_back(std::move(resume));
                // Unlocked before the note, so a note that blocks or calls read again holds up no
                // other caller.
                guard.unlock();
                if (parkedNote)
                    parkedNote();
                return;
            }
            reading = true;
        }
        SystemInfoService::StorageCategories result;
        try {
            // The walk runs outside the lock, so other passes can park while it lasts.
            result = categories(totalUsed);
        } catch (...) {
            // A failed walk measures nothing, as the service's own failures do.
        }
        std::vector<Resume> waiting;
        {
            std::lock_guard guard(lock);
            reading = false;
            // Swapping the list out under the lock ends this reading: a pass arriving while the
            // parked ones are dispatched starts a fresh walk instead of joining a finished one.
            waiting.swap(parked);
        }
        for (Resume &next : waiting)
            Dispatch::async(Dispatch::QoS::UserInitiated, [next = std::move(next), result] { next(result); });
        resume(result);
    }
};

struct SystemMonitorViewModel::Memory
{
    double wired = 0;
    double active = 0;
    double compressed = 0;
    double available = 0;
    double usage = 0;
};

struct SystemMonitorViewModel::Network
{
    QString download;
    QString upload;
    QString totalDownload;
    QString totalUpload;
    QList<NetworkInterface> interfaces;
};

struct SystemMonitorViewModel::Storage
{
    double used = 0;
    double capacity = 0;
    double available = 0;
    double apps = 0;
    double documents = 0;
    double mail = 0;
    double systemData = 0;
    double otherUsers = 0;
};

SystemMonitorViewModel::SystemMonitorViewModel(QObject *parent)
    : SystemMonitorViewModel(Environment(), parent)
{
}

// withDefaults runs once here, so every pass of this object shares the same readings and the same
// service.
SystemMonitorViewModel::SystemMonitorViewModel(Environment environment, QObject *parent)
    : MonitorSampling(parent)
    , m_env(std::make_shared<const Environment>(withDefaults(std::move(environment))))
    , m_storageJoin(std::make_shared<StorageJoin>())
{
    // Starts the one run whose token every pass carries.
    m_life.start();
}

SystemMonitorViewModel::~SystemMonitorViewModel() = default;

void SystemMonitorViewModel::startMonitoring()
{
    m_cpuCoreCount = m_env->processorCount();
    m_cpuModel = m_env->cpuModel();
    // These three readings run on the main thread, once per call, before the first pass is
    // started.
    m_totalRAM = MonitorDisplay::totalMemoryText(m_env->memoryInfo().totalBytes);
    emit machineChanged();
    // This object's own pass: an override of update() hears the flow's
    // ticks only.
    SystemMonitorViewModel::update();
}

void SystemMonitorViewModel::update()
{
    // The Pass is handed over as const, so pool threads only read it; its shared members keep the
    // environment and join alive past the object.
    auto pass = std::make_shared<Pass>();
    pass->env = m_env;
    pass->storageJoin = m_storageJoin;
    pass->back = Dispatch::Handoff(this);
    pass->owner = this;
    pass->life = m_life.current().token();
    Dispatch::async(Dispatch::QoS::UserInitiated, [pass = std::shared_ptr<const Pass>(std::move(pass))] { runPass(pass); });
}

void SystemMonitorViewModel::runPass(const std::shared_ptr<const Pass> &pass)
{
    const Environment &env = *pass->env;
    SystemMonitorViewModel *vm = pass->owner;

    // Each step checks before reading, so a destroyed owner stops the pass at the next step
    // instead of running every remaining reading.
    if (pass->ownerGone())
        return;
    const SystemInfoService::CPUUsage cpu = env.cpuUsage();
    pass->back.post([vm, cpu] { vm->applyProcessor(cpu); });

    if (pass->ownerGone())
        return;
    const MemoryInfo info = env.memoryInfo();
    Memory memory;
    memory.wired = double(info.wiredBytes) / kGibibyte;
    memory.active = double(info.activeBytes) / kGibibyte;
    memory.compressed = double(info.compressedBytes) / kGibibyte;
    memory.available = double(info.availableBytes()) / kGibibyte;
    // A zero total gives 0 instead of dividing by zero. Example: 8 GiB used of 16 GiB gives 50.0.
    memory.usage = info.totalBytes == 0 ? 0.0 : double(info.usedBytes()) / double(info.totalBytes) * 100.0;
    pass->back.post([vm, memory] { vm->applyMemory(memory); });

    if (pass->ownerGone())
        return;
    const std::optional<double> temperature = env.temperature();
    const std::optional<int> fan = env.fanSpeed();
    pass->back.post([vm, temperature, fan] { vm->applySensors(temperature, fan); });

    if (pass->ownerGone())
        return;
    SystemInfoService::ProcessOverview overview = env.processOverview(kMaxProcesses);
    QList<AppProcessInfo> processes = std::move(overview.top);
    // A reading may ignore the limit it was given, so the list is cut here to at most ten.
    if (processes.size() > kMaxProcesses)
        processes.resize(kMaxProcesses);
    const int threads = overview.threads;
    pass->back.post([vm, processes = std::move(processes), threads]() mutable {
        vm->applyProcesses(std::move(processes), threads);
    });

    if (pass->ownerGone())
        return;
    const SystemInfoService::Network reading = env.network();
    const SystemInfoService::NetworkStats &stats = reading.stats;
    const QList<SystemInfoService::InterfaceInfo> &links = reading.interfaces;
    Network network;
    network.download = formatSpeed(double(stats.downloadSpeed));
    network.upload = formatSpeed(double(stats.uploadSpeed));
    network.totalDownload = formatBytes(stats.totalDownload);
    network.totalUpload = formatBytes(stats.totalUpload);
    for (const SystemInfoService::InterfaceInfo &link : links) {
        // Keeps the first six interfaces in the service's order; each record gets a fresh id in
        // its constructor.
        if (network.interfaces.size() == kMaxInterfaces)
            break;
        network.interfaces.append(NetworkInterface(link.name, link.address, link.isActive));
    }
    pass->back.post([vm, network = std::move(network)]() mutable { vm->applyNetwork(std::move(network)); });

    if (pass->ownerGone())
        return;
    const SystemInfoService::StorageInfo storage = env.storageInfo();
    // The last three steps run in finishPass, either on this thread after the walk or later from a
    // parked resume on another pool thread.
    pass->storageJoin->read(env.storageCategories, storage.used,
                            [pass, storage](const SystemInfoService::StorageCategories &categories) {
                                finishPass(pass, storage, categories);
                            },
                            env.parkedBehindReading);
}

void SystemMonitorViewModel::finishPass(const std::shared_ptr<const Pass> &pass,
                                        const SystemInfoService::StorageInfo &info,
                                        const SystemInfoService::StorageCategories &categories)
{
    const Environment &env = *pass->env;
    SystemMonitorViewModel *vm = pass->owner;
    // A parked pass may resume long after its owner is gone, so it checks again before doing any
    // work.
    if (pass->ownerGone())
        return;

    Storage storage;
    storage.used = double(info.used) / kGigabyte;
    storage.capacity = double(info.capacity) / kGigabyte;
    storage.available = double(info.available) / kGigabyte;
    storage.apps = double(categories.apps) / kGigabyte;
    storage.documents = double(categories.documents) / kGigabyte;
    storage.mail = double(categories.mail) / kGigabyte;
    storage.systemData = double(categories.systemData) / kGigabyte;
    // Subtracted one by one from the divided figures, as the page's bar adds
    // them up; what the categories do not cover is never negative.
    double other = storage.used - storage.apps - storage.documents - storage.mail - storage.systemData;
    // Example: used 500, apps 100, documents 50, mail 1, system 400 (all in 10^9 bytes) gives -51,
    // shown as 0.
    storage.otherUsers = other < 0 ? 0 : other;
    pass->back.post([vm, storage] { vm->applyStorage(storage); });

    if (pass->ownerGone())
        return;
    const SystemInfoService::BatteryInfo battery = env.batteryInfo();
    pass->back.post([vm, battery] { vm->applyBattery(battery); });

    if (pass->ownerGone())
        return;
    const QString uptime = env.uptime();
    pass->back.post([vm, uptime] { vm->applyUptime(uptime); });
}

QString SystemMonitorViewModel::formatSpeed(double b)
{
    // Example: 1536 gives "1.5 KB/s", 2097152 gives "2.0 MB/s", 800 gives "800 B/s".
    if (b < 1024)
        return Format::printf("%.0f B/s", b);
    if (b < 1048576)
        return Format::printf("%.1f KB/s", b / 1024);
    return Format::printf("%.1f MB/s", b / 1048576);
}

QString SystemMonitorViewModel::formatBytes(quint64 bytes)
{
    const double x = double(bytes);
    // Example: 2500000 gives "2.5 MB", 1500000000 gives "1.5 GB", 400 gives "0 KB".
    if (x / 1e9 >= 1)
        return Format::printf("%.1f GB", x / 1e9);
    if (x / 1e6 >= 1)
        return Format::printf("%.1f MB", x / 1e6);
    return Format::printf("%.0f KB", x / 1000);
}

void SystemMonitorViewModel::applyProcessor(const SystemInfoService::CPUUsage &cpu)
{
    // Runs only inside a post on the main thread, like every apply method, so the fields need no
    // lock.
    m_cpuUsage = cpu.total;
    m_cpuUser = cpu.user;
    m_cpuSystem = cpu.system;
    m_cpuIdle = cpu.idle;
    emit processorChanged();
}

void SystemMonitorViewModel::applyMemory(const Memory &memory)
{
    m_ramWiredGB = memory.wired;
    m_ramActiveGB = memory.active;
    m_ramCompressedGB = memory.compressed;
    m_ramAvailableGB = memory.available;
    m_ramUsage = memory.usage;
    emit memoryChanged();
}

void SystemMonitorViewModel::applySensors(std::optional<double> temperature, std::optional<int> fan)
{
    // value_or turns a missing reading into the placeholder the page shows.
    m_temperature = temperature.value_or(-1);
    m_fanSpeed = fan.value_or(0);
    emit sensorsChanged();
}

void SystemMonitorViewModel::applyProcesses(QList<AppProcessInfo> processes, int threads)
{
    m_topProcesses = std::move(processes);
    m_threadCount = threads;
    emit processesChanged();
}

void SystemMonitorViewModel::applyNetwork(Network network)
{
    m_networkDownload = std::move(network.download);
    m_networkUpload = std::move(network.upload);
    m_totalDownload = std::move(network.totalDownload);
    m_totalUpload = std::move(network.totalUpload);
    // Replaces the whole list each time; records from the previous pass are dropped.
    m_networkInterfaces = std::move(network.interfaces);
    emit networkChanged();
}

void SystemMonitorViewModel::applyStorage(const Storage &storage)
{
    m_storageUsedGB = storage.used;
    m_storageTotalGB = storage.capacity;
    m_freeGB = storage.available;
    m_appsGB = storage.apps;
    m_documentsGB = storage.documents;
    m_mailGB = storage.mail;
    m_systemDataGB = storage.systemData;
    m_otherUsersGB = storage.otherUsers;
    // A zero capacity would divide by zero, so every share is 0 then. Example: apps 100 of 500
    // gives appsPercent 0.2.
    if (m_storageTotalGB > 0) {
        m_systemDataPercent = m_systemDataGB / m_storageTotalGB;
        m_documentsPercent = m_documentsGB / m_storageTotalGB;
        m_mailPercent = m_mailGB / m_storageTotalGB;
        m_appsPercent = m_appsGB / m_storageTotalGB;
        m_otherUsersPercent = m_otherUsersGB / m_storageTotalGB;
    } else {
        m_systemDataPercent = m_documentsPercent = m_mailPercent = m_appsPercent = m_otherUsersPercent = 0;
    }
    emit storageChanged();
}

void SystemMonitorViewModel::applyBattery(const SystemInfoService::BatteryInfo &battery)
{
    m_batteryLevel = battery.level;
    m_batteryCharging = battery.charging;
    m_batteryTimeRemaining = battery.timeRemaining;
    emit batteryChanged();
}

void SystemMonitorViewModel::applyUptime(const QString &uptime)
{
    m_uptime = uptime;
    emit uptimeChanged();
}
