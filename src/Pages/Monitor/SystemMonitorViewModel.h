#pragma once

#include <QtQml/qqmlregistration.h>
#include "Models/MemoryModels.h"
#include "Models/AppProcessInfo.h"
#include "Platform/Dispatch.h"
#include "Platform/RunGuard.h"
#include "Services/System/SystemInfoService.h"
#include "Pages/Monitor/MonitorSampling.h"
#include "Pages/Monitor/NetworkInterface.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The figures of the Monitor page: processor, memory, sensors, processes,
// network, storage, battery and uptime. The page calls startMonitoring() each
// time it comes on screen and update() from its 2 s timer while it is shown.
//
// Each update() starts one sampling pass on the user-initiated pool. A pass
// reads in eight steps and hands each step's figures back in a post of its
// own, in this order: processor, memory, sensors, processes, network,
// storage, battery, uptime; a post sets its whole group and then emits that
// group's signal, so quick groups show before the storage step is done.
// Passes are not serialised and their posts may interleave.
//
// A pass reaches this object only through a hand-off checked on the main
// thread: once it is destroyed, no post of any pass arrives, and the passes
// stop reading the machine at their next step. A storage step that would
// wait for a category walk already awaited by an earlier pass of this object
// does not hold a pool thread: it joins that pass's reading and resumes when
// the walk ends, so a long walk costs one waiting thread however many passes
// start meanwhile, and never delays later passes' processor and memory
// figures.
//
// Main thread only. Every post emits its group's signal, also when nothing
// changed.
class SystemMonitorViewModel : public MonitorSampling
{
    Q_OBJECT
    QML_ELEMENT

    // Processor, percent 0 to 100 (group 1).
    Q_PROPERTY(double cpuUsage READ cpuUsage NOTIFY processorChanged)
    Q_PROPERTY(double cpuUser READ cpuUser NOTIFY processorChanged)
    Q_PROPERTY(double cpuSystem READ cpuSystem NOTIFY processorChanged)
    Q_PROPERTY(double cpuIdle READ cpuIdle NOTIFY processorChanged)
    // Read by startMonitoring().
    Q_PROPERTY(int cpuCoreCount READ cpuCoreCount NOTIFY machineChanged)
    Q_PROPERTY(QString cpuModel READ cpuModel NOTIFY machineChanged)
    // Memory (group 2): use in percent, amounts in units of 2^30 bytes.
    Q_PROPERTY(double ramUsage READ ramUsage NOTIFY memoryChanged)
    Q_PROPERTY(double ramWiredGB READ ramWiredGB NOTIFY memoryChanged)
    Q_PROPERTY(double ramActiveGB READ ramActiveGB NOTIFY memoryChanged)
    Q_PROPERTY(double ramCompressedGB READ ramCompressedGB NOTIFY memoryChanged)
    Q_PROPERTY(double ramAvailableGB READ ramAvailableGB NOTIFY memoryChanged)
    // "%.0f GB" of the physical memory over 10^9 (startMonitoring()).
    Q_PROPERTY(QString totalRAM READ totalRAM NOTIFY machineChanged)
    // Sensors (group 3): -1 without a temperature, 0 without a fan.
    Q_PROPERTY(double temperature READ temperature NOTIFY sensorsChanged)
    Q_PROPERTY(int fanSpeed READ fanSpeed NOTIFY sensorsChanged)
    // Battery (group 7).
    Q_PROPERTY(double batteryLevel READ batteryLevel NOTIFY batteryChanged)
    Q_PROPERTY(bool batteryCharging READ batteryCharging NOTIFY batteryChanged)
    Q_PROPERTY(double batteryTimeRemaining READ batteryTimeRemaining NOTIFY batteryChanged)
    // Processes (group 4): at most 10, largest resident memory first.
    Q_PROPERTY(QList<AppProcessInfo> topProcesses READ topProcesses NOTIFY processesChanged)
    Q_PROPERTY(int threadCount READ threadCount NOTIFY processesChanged)
    // Network (group 5): texts of formatSpeed / formatBytes; at most 6
    // interfaces, in the service's order.
    Q_PROPERTY(QString networkDownload READ networkDownload NOTIFY networkChanged)
    Q_PROPERTY(QString networkUpload READ networkUpload NOTIFY networkChanged)
    Q_PROPERTY(QString totalDownload READ totalDownload NOTIFY networkChanged)
    Q_PROPERTY(QString totalUpload READ totalUpload NOTIFY networkChanged)
    Q_PROPERTY(QList<NetworkInterface> networkInterfaces READ networkInterfaces NOTIFY networkChanged)
    // Storage (group 6): amounts in units of 10^9 bytes; the five Percent
    // figures are fractions 0 to 1 of storageTotalGB.
    Q_PROPERTY(double storageUsedGB READ storageUsedGB NOTIFY storageChanged)
    Q_PROPERTY(double storageTotalGB READ storageTotalGB NOTIFY storageChanged)
    Q_PROPERTY(double systemDataGB READ systemDataGB NOTIFY storageChanged)
    Q_PROPERTY(double documentsGB READ documentsGB NOTIFY storageChanged)
    Q_PROPERTY(double mailGB READ mailGB NOTIFY storageChanged)
    Q_PROPERTY(double appsGB READ appsGB NOTIFY storageChanged)
    Q_PROPERTY(double otherUsersGB READ otherUsersGB NOTIFY storageChanged)
    Q_PROPERTY(double freeGB READ freeGB NOTIFY storageChanged)
    Q_PROPERTY(double systemDataPercent READ systemDataPercent NOTIFY storageChanged)
    Q_PROPERTY(double documentsPercent READ documentsPercent NOTIFY storageChanged)
    Q_PROPERTY(double mailPercent READ mailPercent NOTIFY storageChanged)
    Q_PROPERTY(double appsPercent READ appsPercent NOTIFY storageChanged)
    Q_PROPERTY(double otherUsersPercent READ otherUsersPercent NOTIFY storageChanged)
    // Uptime (group 8): "42m", "5h 12m", "3d 4h".
    Q_PROPERTY(QString uptime READ uptime NOTIFY uptimeChanged)

public:
    // What the view model reads of the machine. Every member is called on a
    // pool thread except cpuModel, processorCount and memoryInfo, which
    // startMonitoring() also calls on the main thread. Unset members ask
    // `service` (SystemInfoService::shared() when null), the memory service
    // and the system. Whatever they capture must outlive every pass.
    struct Environment
    {
        SystemInfoService *service = nullptr;
        std::function<SystemInfoService::CPUUsage()> cpuUsage;
        std::function<MemoryInfo()> memoryInfo; // default RamBoosterService::getMemoryInfo()
        std::function<std::optional<double>()> temperature;
        std::function<std::optional<int>()> fanSpeed;
        // The processes step reads `processOverview` alone. Unset, it is
        // topProcesses then threadCount when either is set, else the
        // service's one reading of the process list for both.
        std::function<SystemInfoService::ProcessOverview(int limit)> processOverview;
        std::function<QList<AppProcessInfo>(int limit)> topProcesses;
        std::function<int()> threadCount;
        // The network step reads `network` alone. Unset, it is networkStats
        // then networkInterfaces when either is set, else the service's one
        // reading of the interface list for both.
        std::function<SystemInfoService::Network()> network;
        std::function<SystemInfoService::NetworkStats()> networkStats;
        std::function<QList<SystemInfoService::InterfaceInfo>()> networkInterfaces;
        std::function<SystemInfoService::StorageInfo()> storageInfo;
        std::function<SystemInfoService::StorageCategories(qint64 totalUsed)> storageCategories;
        // Called on a pass's pool thread once that pass has parked its last
        // steps behind a categories reading already under way (the reading's
        // end resumes it); unset, nobody is told. Tests wait on it.
        std::function<void()> parkedBehindReading;
        std::function<SystemInfoService::BatteryInfo()> batteryInfo;
        std::function<QString()> uptime;
        std::function<QString()> cpuModel;
        std::function<int()> processorCount; // default: the processors online
    };

    static constexpr int kMaxProcesses = 10;
    static constexpr int kMaxInterfaces = 6;

    // Initial figures only; reads nothing.
    explicit SystemMonitorViewModel(QObject *parent = nullptr);
    explicit SystemMonitorViewModel(Environment environment, QObject *parent = nullptr);
    // Running passes post nothing more and stop at their next step.
    ~SystemMonitorViewModel() override;

    // Reads the processor count, the processor model and the physical memory
    // (totalRAM), emits machineChanged, then calls update(). Every call does
    // all of it again. Main thread.
    Q_INVOKABLE void startMonitoring() override;
    // Starts one sampling pass and returns at once, whether or not an
    // earlier pass is still running. Main thread.
    Q_INVOKABLE void update() override;

    // A rate in bytes per second: below 1024 "%.0f B/s", below 1048576
    // "%.1f KB/s" of b / 1024, else "%.1f MB/s" of b / 1048576. Always a
    // decimal point, whatever the locale. Any thread.
    static QString formatSpeed(double bytesPerSecond);
    // A byte total in steps of 1000: "%.1f GB" from 10^9, "%.1f MB" from
    // 10^6, else "%.0f KB" of n / 1000. Always a decimal point. Any thread.
    static QString formatBytes(quint64 bytes);

    double cpuUsage() const { return m_cpuUsage; }
    double cpuUser() const { return m_cpuUser; }
    double cpuSystem() const { return m_cpuSystem; }
    double cpuIdle() const { return m_cpuIdle; }
    int cpuCoreCount() const { return m_cpuCoreCount; }
    QString cpuModel() const { return m_cpuModel; }
    double ramUsage() const { return m_ramUsage; }
    double ramWiredGB() const { return m_ramWiredGB; }
    double ramActiveGB() const { return m_ramActiveGB; }
    double ramCompressedGB() const { return m_ramCompressedGB; }
    double ramAvailableGB() const { return m_ramAvailableGB; }
    QString totalRAM() const { return m_totalRAM; }
    double temperature() const { return m_temperature; }
    int fanSpeed() const { return m_fanSpeed; }
    double batteryLevel() const { return m_batteryLevel; }
    bool batteryCharging() const { return m_batteryCharging; }
    double batteryTimeRemaining() const { return m_batteryTimeRemaining; }
    const QList<AppProcessInfo> &topProcesses() const { return m_topProcesses; }
    int threadCount() const { return m_threadCount; }
    QString networkDownload() const { return m_networkDownload; }
    QString networkUpload() const { return m_networkUpload; }
    QString totalDownload() const { return m_totalDownload; }
    QString totalUpload() const { return m_totalUpload; }
    const QList<NetworkInterface> &networkInterfaces() const { return m_networkInterfaces; }
    double storageUsedGB() const { return m_storageUsedGB; }
    double storageTotalGB() const { return m_storageTotalGB; }
    double systemDataGB() const { return m_systemDataGB; }
    double documentsGB() const { return m_documentsGB; }
    double mailGB() const { return m_mailGB; }
    double appsGB() const { return m_appsGB; }
    double otherUsersGB() const { return m_otherUsersGB; }
    double freeGB() const { return m_freeGB; }
    double systemDataPercent() const { return m_systemDataPercent; }
    double documentsPercent() const { return m_documentsPercent; }
    double mailPercent() const { return m_mailPercent; }
    double appsPercent() const { return m_appsPercent; }
    double otherUsersPercent() const { return m_otherUsersPercent; }
    QString uptime() const { return m_uptime; }

signals:
    void machineChanged();
    void processorChanged();
    void memoryChanged();
    void sensorsChanged();
    void processesChanged();
    void networkChanged();
    void storageChanged();
    void batteryChanged();
    void uptimeChanged();

private:
    struct Pass;
    struct StorageJoin;
    struct Memory;
    struct Network;
    struct Storage;

    static void runPass(const std::shared_ptr<const Pass> &pass);
    static void finishPass(const std::shared_ptr<const Pass> &pass, const SystemInfoService::StorageInfo &info,
                           const SystemInfoService::StorageCategories &categories);

    void applyProcessor(const SystemInfoService::CPUUsage &cpu);
    void applyMemory(const Memory &memory);
    void applySensors(std::optional<double> temperature, std::optional<int> fan);
    void applyProcesses(QList<AppProcessInfo> processes, int threads);
    void applyNetwork(Network network);
    void applyStorage(const Storage &storage);
    void applyBattery(const SystemInfoService::BatteryInfo &battery);
    void applyUptime(const QString &uptime);

    std::shared_ptr<const Environment> m_env;
    std::shared_ptr<StorageJoin> m_storageJoin;
    // One run for the object's whole life: its token tells the passes that
    // the object is gone.
    RunGuard m_life;

    double m_cpuUsage = 0;
    double m_cpuUser = 0;
    double m_cpuSystem = 0;
    double m_cpuIdle = 100;
    int m_cpuCoreCount = 0;
    QString m_cpuModel;
    double m_ramUsage = 0;
    double m_ramWiredGB = 0;
    double m_ramActiveGB = 0;
    double m_ramCompressedGB = 0;
    double m_ramAvailableGB = 0;
    QString m_totalRAM;
    double m_temperature = 45.0;
    int m_fanSpeed = 0;
    double m_batteryLevel = 100;
    bool m_batteryCharging = false;
    double m_batteryTimeRemaining = 0;
    QList<AppProcessInfo> m_topProcesses;
    int m_threadCount = 0;
    QString m_networkDownload = QStringLiteral("0 KB/s");
    QString m_networkUpload = QStringLiteral("0 KB/s");
    QString m_totalDownload = QStringLiteral("0 B");
    QString m_totalUpload = QStringLiteral("0 B");
    QList<NetworkInterface> m_networkInterfaces;
    double m_storageUsedGB = 0;
    double m_storageTotalGB = 0;
    double m_systemDataGB = 0;
    double m_documentsGB = 0;
    double m_mailGB = 0;
    double m_appsGB = 0;
    double m_otherUsersGB = 0;
    double m_freeGB = 0;
    double m_systemDataPercent = 0;
    double m_documentsPercent = 0;
    double m_mailPercent = 0;
    double m_appsPercent = 0;
    double m_otherUsersPercent = 0;
    QString m_uptime;
};
