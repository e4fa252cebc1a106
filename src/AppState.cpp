/*
 * Keeps the process's shared state current from the injected services. Construction reads the
 * stored language, builds the usage store, runs one refresh and starts a repeating timer on
 * refreshSystemInfo. Each refresh requests processor, memory and storage figures on a worker and
 * applies them on the main thread through the hand-off. It also runs a network and sensor poll
 * unless one is already out. A poll turns counter totals into rates and, while tracking is on,
 * records per-interface counters and checks the cap.
 */
#include "AppState.h"

#include <QQmlEngine>

#include "Platform/Defaults.h"
#include "Platform/Dispatch.h"
#include "Services/DataUsage/DataUsageCap.h"
#include "Services/DataUsage/NetworkUsageStore.h"

#include <cmath>
#include <limits>
#include <map>

namespace {

// One page's raw identifier and its two titles; rows must stay in Page enum order because row()
// indexes by the enum value.
struct PageRow {
    AppState::Page page;
    const char *raw;
    const char *english;
    const char *arabic;
};

// Raw values double as identifiers; the English title differs only for the RAM page.
constexpr PageRow kPages[] = {
    {AppState::Home, "Home", "Home", "الرئيسية"},
    {AppState::SmartClean, "Smart Clean", "Smart Clean", "تنظيف ذكي"},
    {AppState::LargeFiles, "Large Files", "Large Files", "الملفات الكبيرة"},
    {AppState::DiskAnalyzer, "Disk Analyzer", "Disk Analyzer", "محلل القرص"},
    {AppState::RamBooster, "RAM Booster", "Free Up RAM", "تحرير الذاكرة"},
    {AppState::AppUninstaller, "Apps", "Apps", "التطبيقات"},
    {AppState::SystemMonitor, "Monitor", "Monitor", "المراقب"},
    {AppState::Settings, "Settings", "Settings", "الإعدادات"},
};

// The caller must pass a declared Page (0 to 7); nothing here checks the range, which is why
// pageTitle filters first.
const PageRow &row(AppState::Page page)
{
    return kPages[static_cast<int>(page)];
}

} // namespace

QString AppState::rawValue(Page page)
{
    return QString::fromUtf8(row(page).raw);
}

// Exact, case-sensitive match over the rows: "Apps" gives AppUninstaller, "apps" gives nullopt.
std::optional<AppState::Page> AppState::pageFromRaw(const QString &raw)
{
    for (const PageRow &r : kPages) {
        if (raw == QString::fromUtf8(r.raw))
            return r.page;
    }
    return std::nullopt;
}

QString AppState::localizedName(Page page, Language language)
{
    return QString::fromUtf8(language == Arabic ? row(page).arabic : row(page).english);
}

QString AppState::languageRawValue(Language language)
{
    return language == Arabic ? QStringLiteral("ar") : QStringLiteral("en");
}

AppState::Services AppState::systemServices()
{
    Services s;
    // Each lambda calls SystemInfoService::shared() when it runs, not when the services are built.
    s.updateSystemInfo = [](std::function<void(std::optional<SystemInfo>)> completion) {
        SystemInfoService::shared().updateSystemInfo(std::move(completion));
    };
    s.networkStatsPerInterface = [] { return SystemInfoService::shared().getNetworkStatsPerInterface(); };
    s.temperature = [] { return SystemInfoService::shared().getTemperature(); };
    s.fanSpeed = [] { return SystemInfoService::shared().getFanSpeed(); };
    s.storageCategories = [](qint64 used) { return SystemInfoService::shared().getStorageCategories(used); };
    s.now = [] { return QDateTime::currentDateTime(); };
    s.makeUsageStore = [] { return std::make_unique<NetworkUsageStore>(); };
    s.checkDataUsageCap = [](NetworkUsageStore &store) { DataUsageCap::check(store); };
    s.defaults = &Defaults::standard();
    return s;
}

namespace {
constexpr const char *kExposedState = "_tidewispAppState";
}

void AppState::exposeTo(QQmlEngine &engine, AppState *state)
{
    engine.setProperty(kExposedState, QVariant::fromValue(static_cast<QObject *>(state)));
}

AppState *AppState::create(QQmlEngine *engine, QJSEngine *)
{
    // When exposeTo ran first, the same instance comes back, marked C++-owned so the engine never
    // deletes it. Otherwise the fresh instance has empty services: its timer still fires, but
    // polls read nothing, publish zeros and -1, and no usage store exists.
    if (auto *state = qobject_cast<AppState *>(engine->property(kExposedState).value<QObject *>())) {
        QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
        return state;
    }
    return new AppState(Services{});
}

AppState::AppState(QObject *parent)
    : AppState(systemServices(), parent)
{
}

AppState::AppState(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_back(this)
{
    // Published members start at their declared initial values (above).
    m_usageStore = m_services.makeUsageStore ? m_services.makeUsageStore() : nullptr;

    // The starting language does not run the change action: nothing is written at start.
    const std::optional<QString> stored = defaults().stringValue(QStringLiteral("appLanguage"));
    // Only the exact stored text "ar" selects Arabic; a missing key or any other value gives
    // English. It is assigned directly, so no signal is emitted.
    m_currentLanguage = stored.value_or(QStringLiteral("en")) == QLatin1String("ar") ? Arabic : English;

    // The first refresh runs at once; the timer's first timeout comes one interval later.
    refreshSystemInfo();
    startAutoRefresh();
}

AppState::~AppState() = default;

Defaults &AppState::defaults() const
{
    return m_services.defaults ? *m_services.defaults : Defaults::standard();
}

void AppState::setSelectedPage(Page page)
{
    m_selectedPage = page;
    emit selectedPageChanged();
}

bool AppState::trackDataUsage() const
{
    return defaults().boolValue(QStringLiteral("trackDataUsage")).value_or(true);
}

void AppState::setTrackDataUsage(bool on)
{
    defaults().setBool(QStringLiteral("trackDataUsage"), on);
    emit trackDataUsageChanged();
}

void AppState::setCurrentLanguage(Language language)
{
    m_currentLanguage = language;
    defaults().setString(QStringLiteral("appLanguage"), languageRawValue(language));
    emit currentLanguageChanged();
}

QString AppState::pageTitle(int page) const
{
    // Out-of-range integers from QML get an empty string instead of reaching row()'s unchecked
    // index.
    if (page < 0 || page >= pageCount)
        return {};
    return localizedName(static_cast<Page>(page), m_currentLanguage);
}

int AppState::calculateHealthScore(const SystemInfo &info)
{
    // Maps a usage fraction to headroom percent: 0.25 gives 75, while 1.2 gives -20, which counts
    // as 0, as does NaN.
    auto term = [](double fraction) {
        const double t = 100.0 - fraction * 100.0;
        return (std::isnan(t) || t < 0) ? 0.0 : t;
    };
    // A zero capacity yields NaN (0/0) or infinity; term turns both into 0.
    const double storage = static_cast<double>(info.storageUsed) / static_cast<double>(info.storageCapacity);
    // Example: cpu 0.25, ram 0.5, 200 of 500 used gives (75 + (50 + 60)) / 3 = 61.67, truncated to
    // 61.
    const double score = (term(info.cpuUsage) + (term(info.ramUsage) + term(storage))) / 3.0;
    return static_cast<int>(std::trunc(score));
}

AppState::Rates AppState::computeRates(const std::optional<NetTotals> &previous, quint64 down, quint64 up, const QDateTime &now)
{
    Rates rates;
    if (!previous)
        return rates;
    // Example: down rising from 1000 to 6000 over 2 s gives 2500 bytes/s. A 20 ms gap, or a
    // negative one after a clock change, counts as 0.1 s, so a 500-byte rise gives 5000.
    double dt = static_cast<double>(previous->time.msecsTo(now)) / 1000.0;
    if (dt < 0.1)
        dt = 0.1;
    // A total below the previous one leaves that direction at 0 instead of wrapping the unsigned
    // difference.
    if (down >= previous->down)
        rates.download = static_cast<quint64>(static_cast<double>(down - previous->down) / dt);
    if (up >= previous->up)
        rates.upload = static_cast<quint64>(static_cast<double>(up - previous->up) / dt);
    return rates;
}

void AppState::refreshSystemInfo()
{
    if (m_services.updateSystemInfo) {
        // The completion comes on a worker; the hand-off looks at this object
        // only on the main thread.
        m_services.updateSystemInfo([this, back = m_back](std::optional<SystemInfo> info) {
            if (info)
                back.post([this, info = *info] { applySystemInfo(info); });
        });
    }

    // Only applyNetworkPoll clears the flag, so a tick during a slow poll still requests system
    // info but skips the network step.
    if (m_isNetworkPolling)
        return;
    m_isNetworkPolling = true;
    Dispatch::run(
        Dispatch::QoS::UserInitiated, this,
        [stats = m_services.networkStatsPerInterface, temperature = m_services.temperature, fan = m_services.fanSpeed] {
            PollResult result;
            if (stats)
                result.interfaces = stats();
            if (temperature)
                result.temperature = temperature();
            if (fan)
                result.fanSpeed = fan();
            // Totals sum every interface, so the published rates are machine-wide.
            for (const auto &i : result.interfaces) {
                result.down += i.downloadBytes;
                result.up += i.uploadBytes;
            }
            return result;
        },
        [this](const PollResult &result) { applyNetworkPoll(result); });
}

void AppState::applySystemInfo(const SystemInfo &info)
{
    // Fields are announced one by one, so a handler of an early signal may still see older later
    // fields; the health score comes last.
    m_cpuUsage = info.cpuUsage;
    emit cpuUsageChanged();
    m_ramUsage = info.ramUsage;
    emit ramUsageChanged();
    m_totalStorageUsed = info.storageUsed;
    emit totalStorageUsedChanged();
    m_totalStorageCapacity = info.storageCapacity;
    emit totalStorageCapacityChanged();
    m_healthScore = calculateHealthScore(info);
    emit healthScoreChanged();
}

void AppState::applyNetworkPoll(const PollResult &result)
{
    m_isNetworkPolling = false;
    // The time is taken when the result is applied, so worker delay counts as elapsed time.
    const QDateTime now = m_services.now ? m_services.now() : QDateTime::currentDateTime();
    const Rates rates = computeRates(m_lastNetTotals, result.down, result.up, now);
    // The new totals replace the old even after a drop, so the next poll measures from the lower
    // value.
    m_lastNetTotals = NetTotals{result.down, result.up, now};

    m_networkUpload = rates.upload;
    emit networkUploadChanged();
    m_networkDownload = rates.download;
    emit networkDownloadChanged();
    // A missing temperature publishes -1, matching the initial value; a missing fan speed
    // publishes 0.
    m_cpuTemperature = result.temperature.value_or(-1.0);
    emit cpuTemperatureChanged();
    m_fanSpeed = result.fanSpeed.value_or(0);
    emit fanSpeedChanged();

    // With tracking off, rates and sensors are still published, but nothing is recorded or
    // checked.
    if (!trackDataUsage() || !m_usageStore)
        return;
    // A name listed twice keeps its last counters: one entry per interface.
    NetworkUsageStore::CurrentBytes counters;
    for (const auto &i : result.interfaces)
        counters[i.name] = NetworkUsageStore::InterfaceCounters{i.downloadBytes, i.uploadBytes, i.kernelIndex};
    m_usageStore->recordSample(counters);
    checkDataUsageCap();
}

void AppState::checkDataUsageCap()
{
    if (m_services.checkDataUsageCap && m_usageStore)
        m_services.checkDataUsageCap(*m_usageStore);
}

void AppState::addCleanedBytes(qint64 bytes)
{
    if (bytes <= 0)
        return;
    // Comparing with max minus the total avoids the overflowing sum: a total of max-10 plus 20
    // stays at max.
    m_cleanedBytes = bytes > std::numeric_limits<qint64>::max() - m_cleanedBytes
                         ? std::numeric_limits<qint64>::max()
                         : m_cleanedBytes + bytes;
    emit cleanedBytesChanged();
}

void AppState::refreshStorageCategories()
{
    if (!m_services.storageCategories)
        return;
    // A newer request supersedes an older one: a slow walk that ends last
    // must not put older figures over newer ones.
    const RunGuard::Ticket run = m_categoryRuns.start();
    // The worker measures against the storage-used figure at the time of this call, which is 0
    // before the first system info arrives.
    Dispatch::run(
        Dispatch::QoS::Utility, this,
        [used = m_totalStorageUsed, categories = m_services.storageCategories] { return categories(used); },
        [this, run](const SystemInfoService::StorageCategories &result) {
            if (!m_categoryRuns.isCurrent(run))
                return;
            m_storageAppsBytes = result.apps;
            emit storageAppsBytesChanged();
            m_storageDocsBytes = result.documents;
            emit storageDocsBytesChanged();
            m_storageMailBytes = result.mail;
            emit storageMailBytesChanged();
            m_storageSystemBytes = result.systemData;
            emit storageSystemBytesChanged();
        });
}

void AppState::startAutoRefresh()
{
    auto *timer = new QTimer(this);
    // The timer is a child of this object, so it is destroyed with it; its interval comes from the
    // services (15000 ms by default).
    timer->setInterval(m_services.refreshIntervalMs);
    connect(timer, &QTimer::timeout, this, &AppState::refreshSystemInfo);
    timer->start();
    m_refreshTimer = timer;
}
