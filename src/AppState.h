#pragma once

#include "Models/Models.h"
#include "Models/SystemInfo.h"
#include "Platform/Dispatch.h"
#include "Platform/RunGuard.h"
#include "Services/DataUsage/NetworkUsageStore.h"
#include "Services/System/SystemInfoService.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Defaults;
class QJSEngine;
class QQmlEngine;


// The one observable state object of the process: the selected page, the UI
// language, the live machine figures and the usage store. Both scenes read the
// same instance (the QML singleton `AppState`). Every published member
// announces each assignment, also of an equal value, because views observe
// assignments rather than differences.
class AppState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Page selectedPage READ selectedPage WRITE setSelectedPage NOTIFY selectedPageChanged)
    Q_PROPERTY(int healthScore READ healthScore NOTIFY healthScoreChanged)
    Q_PROPERTY(qint64 totalStorageUsed READ totalStorageUsed NOTIFY totalStorageUsedChanged)
    Q_PROPERTY(qint64 totalStorageCapacity READ totalStorageCapacity NOTIFY totalStorageCapacityChanged)
    Q_PROPERTY(double cpuUsage READ cpuUsage NOTIFY cpuUsageChanged)
    Q_PROPERTY(double ramUsage READ ramUsage NOTIFY ramUsageChanged)
    Q_PROPERTY(qint64 cleanedBytes READ cleanedBytes NOTIFY cleanedBytesChanged)
    Q_PROPERTY(quint64 networkUpload READ networkUpload NOTIFY networkUploadChanged)
    Q_PROPERTY(quint64 networkDownload READ networkDownload NOTIFY networkDownloadChanged)
    Q_PROPERTY(double cpuTemperature READ cpuTemperature NOTIFY cpuTemperatureChanged)
    Q_PROPERTY(int fanSpeed READ fanSpeed NOTIFY fanSpeedChanged)
    Q_PROPERTY(qint64 storageAppsBytes READ storageAppsBytes NOTIFY storageAppsBytesChanged)
    Q_PROPERTY(qint64 storageDocsBytes READ storageDocsBytes NOTIFY storageDocsBytesChanged)
    Q_PROPERTY(qint64 storageMailBytes READ storageMailBytes NOTIFY storageMailBytesChanged)
    Q_PROPERTY(qint64 storageSystemBytes READ storageSystemBytes NOTIFY storageSystemBytesChanged)
    Q_PROPERTY(NetworkUsageStore *usageStore READ usageStore CONSTANT)
    Q_PROPERTY(bool trackDataUsage READ trackDataUsage WRITE setTrackDataUsage NOTIFY trackDataUsageChanged)
    Q_PROPERTY(Language currentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(bool isArabic READ isArabic NOTIFY currentLanguageChanged)
    // The language's raw value ("en", "ar"), for the views' locale.
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY currentLanguageChanged)

public:
    // Sidebar order. Raw values and titles: rawValue(), localizedName().
    enum Page { Home, SmartClean, LargeFiles, DiskAnalyzer, RamBooster, AppUninstaller, SystemMonitor, Settings };
    Q_ENUM(Page)
    // AppLanguage: english "en", arabic "ar".
    enum Language { English, Arabic };
    Q_ENUM(Language)

    static constexpr int pageCount = 8;
    static QString rawValue(Page page);
    static std::optional<Page> pageFromRaw(const QString &raw);
    static QString localizedName(Page page, Language language);
    static QString languageRawValue(Language language);

    // What the state object reads the machine through; tests give fakes.
    struct Services {
        // Runs on a background queue and calls its completion there, once.
        std::function<void(std::function<void(std::optional<SystemInfo>)>)> updateSystemInfo;
        std::function<QList<SystemInfoService::InterfaceByteStats>()> networkStatsPerInterface;
        std::function<std::optional<double>()> temperature;
        std::function<std::optional<int>()> fanSpeed;
        std::function<SystemInfoService::StorageCategories(qint64 totalUsed)> storageCategories;
        // Wall-clock time; the rate rule divides by its differences.
        std::function<QDateTime()> now;
        // Builds the usage store (once, during construction).
        std::function<std::unique_ptr<NetworkUsageStore>()> makeUsageStore;
        // Runs the monthly-cap check after a recorded sample.
        std::function<void(NetworkUsageStore &)> checkDataUsageCap;
        Defaults *defaults = nullptr;
        // Interval of the repeating refresh, in milliseconds.
        int refreshIntervalMs = 15000;
    };
    static Services systemServices();

    explicit AppState(QObject *parent = nullptr);
    AppState(Services services, QObject *parent = nullptr);
    ~AppState() override;

    // The QML singleton `AppState` of `engine` is `state` (not owned; it must
    // outlive the engine's QML). Call before the engine loads anything; main thread.
    static void exposeTo(QQmlEngine &engine, AppState *state);
    // QML's factory of the singleton `AppState` (Tidewisp.Engine): the
    // instance given to exposeTo, or else an inert one (no services: it never
    // reads the machine) that the engine owns.
    static AppState *create(QQmlEngine *engine, QJSEngine *);

    Page selectedPage() const { return m_selectedPage; }
    void setSelectedPage(Page page);
    int healthScore() const { return m_healthScore; }
    qint64 totalStorageUsed() const { return m_totalStorageUsed; }
    qint64 totalStorageCapacity() const { return m_totalStorageCapacity; }
    double cpuUsage() const { return m_cpuUsage; }
    double ramUsage() const { return m_ramUsage; }
    qint64 cleanedBytes() const { return m_cleanedBytes; }
    // A Smart Clean reached its done state having freed `bytes`: the running
    // session's total grows by them (held at the largest 64-bit count rather
    // than wrapping). Nothing for 0 or less, which never lowers the total.
    // Main thread; never stored.
    void addCleanedBytes(qint64 bytes);
    quint64 networkUpload() const { return m_networkUpload; }
    quint64 networkDownload() const { return m_networkDownload; }
    double cpuTemperature() const { return m_cpuTemperature; }
    int fanSpeed() const { return m_fanSpeed; }
    qint64 storageAppsBytes() const { return m_storageAppsBytes; }
    qint64 storageDocsBytes() const { return m_storageDocsBytes; }
    qint64 storageMailBytes() const { return m_storageMailBytes; }
    qint64 storageSystemBytes() const { return m_storageSystemBytes; }
    NetworkUsageStore *usageStore() const { return m_usageStore.get(); }

    // Read from the user defaults on every use; true when the key is absent.
    bool trackDataUsage() const;
    void setTrackDataUsage(bool on);

    Language currentLanguage() const { return m_currentLanguage; }
    // Every assignment, equal or not, writes "appLanguage".
    void setCurrentLanguage(Language language);
    bool isArabic() const { return m_currentLanguage == Arabic; }
    QString languageCode() const { return languageRawValue(m_currentLanguage); }

    // Title of a page in the current language (the sidebar's text).
    Q_INVOKABLE QString pageTitle(int page) const;

    // One refresh: processor, memory and storage, then (unless one is still
    // running) a network poll. Returns at once; results arrive on the main thread.
    Q_INVOKABLE void refreshSystemInfo();
    // Measures the storage categories in the background. A later call
    // supersedes an earlier one still running: only the latest call's
    // figures are published.
    Q_INVOKABLE void refreshStorageCategories();

    // (processor term + (memory term + storage term)) / 3, terms below 0 or NaN
    // counting 0, truncated toward zero.
    static int calculateHealthScore(const SystemInfo &info);

    // Summed counters of the previous network poll.
    struct NetTotals {
        quint64 down = 0;
        quint64 up = 0;
        QDateTime time;
    };
    struct Rates {
        quint64 download = 0;
        quint64 upload = 0;
    };
    // The rate rule: 0 without a previous poll; else the difference over the
    // elapsed seconds (0.1 at least), 0 in a direction whose total went down.
    static Rates computeRates(const std::optional<NetTotals> &previous, quint64 down, quint64 up, const QDateTime &now);

    bool isNetworkPolling() const { return m_isNetworkPolling; }

signals:
    void selectedPageChanged();
    void healthScoreChanged();
    void totalStorageUsedChanged();
    void totalStorageCapacityChanged();
    void cpuUsageChanged();
    void ramUsageChanged();
    void cleanedBytesChanged();
    void networkUploadChanged();
    void networkDownloadChanged();
    void cpuTemperatureChanged();
    void fanSpeedChanged();
    void storageAppsBytesChanged();
    void storageDocsBytesChanged();
    void storageMailBytesChanged();
    void storageSystemBytesChanged();
    void trackDataUsageChanged();
    void currentLanguageChanged();

private:
    struct PollResult {
        quint64 down = 0;
        quint64 up = 0;
        std::optional<double> temperature;
        std::optional<int> fanSpeed;
        QList<SystemInfoService::InterfaceByteStats> interfaces;
    };

    void startAutoRefresh();
    void applySystemInfo(const SystemInfo &info);
    void applyNetworkPoll(const PollResult &result);
    void checkDataUsageCap();
    Defaults &defaults() const;

    Services m_services;
    // The way back from workers (made here, on the main thread).
    Dispatch::Handoff m_back;
    RunGuard m_categoryRuns;

    Page m_selectedPage = Home;
    int m_healthScore = 0;
    qint64 m_totalStorageUsed = 0;
    qint64 m_totalStorageCapacity = 0;
    double m_cpuUsage = 0;
    double m_ramUsage = 0;
    qint64 m_cleanedBytes = 0;
    quint64 m_networkUpload = 0;
    quint64 m_networkDownload = 0;
    double m_cpuTemperature = -1.0;
    int m_fanSpeed = 0;
    qint64 m_storageAppsBytes = 0;
    qint64 m_storageDocsBytes = 0;
    qint64 m_storageMailBytes = 0;
    qint64 m_storageSystemBytes = 0;
    std::unique_ptr<NetworkUsageStore> m_usageStore;
    Language m_currentLanguage = English;

    QPointer<QTimer> m_refreshTimer;
    bool m_isNetworkPolling = false;
    std::optional<NetTotals> m_lastNetTotals;
};
