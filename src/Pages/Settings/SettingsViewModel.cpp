/*
 * Implements the Settings view model. The constructor fills every unset Environment hook with the
 * real one and captures the login item's state once. Preference getters read the user defaults on
 * each call with a per-key fallback, and setters write at once and then emit. Language, tracking
 * and the data cap are delegated to the attached AppState and its usage store. setState rewires
 * that forwarding and re-announces every property derived from the state.
 */
#include "Pages/Settings/SettingsViewModel.h"

#include "Pages/Settings/SettingsDisplay.h"
#include "Platform/Defaults.h"
#include "Platform/Desktop/EngineEnvironment.h"
#include "Platform/UpdateCheck.h"
#include "Services/DataUsage/NetworkUsageStore.h"
#include "Services/Updates/AppVersion.h"
#include "Services/Updates/UpdateManager.h"

#include <QDesktopServices>

// These strings are the names in the defaults store; renaming one makes the stored value
// unreachable and the default shows again.
const QString SettingsViewModel::kLaunchAtLogin = QStringLiteral("launchAtLogin");
const QString SettingsViewModel::kShowMenuBar = QStringLiteral("showMenuBar");
const QString SettingsViewModel::kAutoCleanEnabled = QStringLiteral("autoCleanEnabled");
const QString SettingsViewModel::kCleanFrequency = QStringLiteral("cleanFrequency");
const QString SettingsViewModel::kConfirmBeforeDelete = QStringLiteral("confirmBeforeDelete");
const QString SettingsViewModel::kKeepBackup30Days = QStringLiteral("keepBackup30Days");

namespace {

// Must equal a value of the frequency picker, so that an absent key still shows a selected row.
const QString kDefaultFrequency = QStringLiteral("Weekly");
const QString kMakerDomain = QStringLiteral("quenthalory.com");
const QString kMakerPage = QStringLiteral("https://quenthalory.com");

// Only empty std::functions are replaced, so a caller can inject some hooks and keep the real
// rest. The bundle lambda captures the path by value and the page pointer, not the Environment.
SettingsViewModel::Environment withRealMembers(SettingsViewModel::Environment env, const QObject *page)
{
    // Asked at each use: QML hands the page its engine only once it is made.
    auto mainBundle = [path = env.mainBundlePath, page] {
        // An empty path resolves through the page's engine on each call rather than once.
        return path.isEmpty() ? EngineEnvironment::of(page).mainBundle() : Bundle::mainAt(path);
    };
    if (!env.isLoginItemEnabled)
        env.isLoginItemEnabled = [mainBundle] { return AppDelegate::isLoginItemEnabled(mainBundle()); };
    if (!env.setLoginItemEnabled)
        env.setLoginItemEnabled = [mainBundle](bool on) { return AppDelegate::setLoginItemEnabled(on, mainBundle()); };
    if (!env.openUrl)
        env.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    if (!env.checkForUpdates) {
        env.checkForUpdates = [] {
            // With no updater the check does nothing.
            if (UpdateCheck *updater = UpdateManager::shared().updater())
                updater->checkForUpdates();
        };
    }
    if (!env.version)
        env.version = [mainBundle] { return AppVersion::current(mainBundle()); };
    if (!env.buildNumber)
        env.buildNumber = [mainBundle] { return AppVersion::buildNumber(mainBundle()); };
    return env;
}

} // namespace

SettingsViewModel::SettingsViewModel(QObject *parent)
    : SettingsViewModel(Environment{}, parent)
{
}

// m_env is declared before m_loginItemDefault, so it is filled before the login item query below
// runs; that query happens only here.
SettingsViewModel::SettingsViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(withRealMembers(std::move(environment), this))
    , m_loginItemDefault(m_env.isLoginItemEnabled())
{
}

SettingsViewModel::~SettingsViewModel() = default;

Defaults &SettingsViewModel::defaults() const
{
    // A null defaults pointer falls back to the shared standard store.
    return m_env.defaults ? *m_env.defaults : Defaults::standard();
}

void SettingsViewModel::setState(AppState *state)
{
    // Setting the same state again emits nothing.
    if (m_state == state)
        return;
    // Removes every connection from the old state to this object, the destroyed handler included.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state) {
        connect(m_state, &AppState::currentLanguageChanged, this, &SettingsViewModel::languageChanged);
        connect(m_state, &AppState::trackDataUsageChanged, this, &SettingsViewModel::trackDataUsageChanged);
        connect(m_state, &QObject::destroyed, this, [this] { setState(nullptr); });
    }
    // Must follow the assignment, since it reads the new m_state's usage store.
    watchStore();
    // All four are emitted because every value derived from the state may differ, even when only
    // one changed.
    emit stateChanged();
    emit languageChanged();
    emit trackDataUsageChanged();
    emit dataCapChanged();
}

void SettingsViewModel::watchStore()
{
    // Disconnecting a connection that was never made does nothing, so the first call is harmless.
    disconnect(m_storeConnection);
    // The cap is forwarded only while a state with a usage store is present; otherwise no
    // connection is kept.
    if (NetworkUsageStore *store = m_state ? m_state->usageStore() : nullptr)
        m_storeConnection = connect(store, &NetworkUsageStore::dataChanged, this, &SettingsViewModel::dataCapChanged);
}

bool SettingsViewModel::storedBool(const QString &key, bool fallback) const
{
    // An absent key yields the fallback. A stored false stays false.
    return defaults().boolValue(key).value_or(fallback);
}

void SettingsViewModel::storeBool(const QString &key, bool on, void (SettingsViewModel::*changed)())
{
    defaults().setBool(key, on);
    // Emits through the member pointer on every write, even when the value did not change.
    emit(this->*changed)();
}

bool SettingsViewModel::launchAtLogin() const
{
    // The fallback is the login item state captured at construction, so an unset key mirrors the
    // real item.
    return storedBool(kLaunchAtLogin, m_loginItemDefault);
}

bool SettingsViewModel::showMenuBar() const
{
    return storedBool(kShowMenuBar, true);
}

bool SettingsViewModel::autoCleanEnabled() const
{
    return storedBool(kAutoCleanEnabled, false);
}

QString SettingsViewModel::cleanFrequency() const
{
    return defaults().stringValue(kCleanFrequency).value_or(kDefaultFrequency);
}

bool SettingsViewModel::confirmBeforeDelete() const
{
    return storedBool(kConfirmBeforeDelete, true);
}

bool SettingsViewModel::keepBackup30Days() const
{
    return storedBool(kKeepBackup30Days, true);
}

void SettingsViewModel::setLaunchAtLogin(bool on)
{
    // Example: before false, on true. The value true is stored and announced; if the registration
    // Failed, false is stored and announced again. If on equals before, only the store and emit
    // happen, which also writes a key that was absent.
    const bool before = launchAtLogin();
    storeBool(kLaunchAtLogin, on, &SettingsViewModel::launchAtLoginChanged);
    if (on == before)
        return;
    if (m_env.setLoginItemEnabled(on) == AppDelegate::LoginItemChange::Failed)
        storeBool(kLaunchAtLogin, before, &SettingsViewModel::launchAtLoginChanged);
}

void SettingsViewModel::setShowMenuBar(bool on)
{
    storeBool(kShowMenuBar, on, &SettingsViewModel::showMenuBarChanged);
}

void SettingsViewModel::setAutoCleanEnabled(bool on)
{
    storeBool(kAutoCleanEnabled, on, &SettingsViewModel::autoCleanEnabledChanged);
}

void SettingsViewModel::setCleanFrequency(const QString &frequency)
{
    defaults().setString(kCleanFrequency, frequency);
    emit cleanFrequencyChanged();
}

void SettingsViewModel::setConfirmBeforeDelete(bool on)
{
    storeBool(kConfirmBeforeDelete, on, &SettingsViewModel::confirmBeforeDeleteChanged);
}

void SettingsViewModel::setKeepBackup30Days(bool on)
{
    storeBool(kKeepBackup30Days, on, &SettingsViewModel::keepBackup30DaysChanged);
}

int SettingsViewModel::language() const
{
    return m_state ? m_state->currentLanguage() : AppState::English;
}

void SettingsViewModel::setLanguage(int language)
{
    // A missing state or a value such as 2 returns without a write or a signal.
    if (!m_state || (language != AppState::English && language != AppState::Arabic))
        return;
    // AppState announces the change; languageChanged follows from it.
    m_state->setCurrentLanguage(static_cast<AppState::Language>(language));
}

bool SettingsViewModel::trackDataUsage() const
{
    return m_state ? m_state->trackDataUsage() : true;
}

void SettingsViewModel::setTrackDataUsage(bool on)
{
    if (m_state)
        m_state->setTrackDataUsage(on);
}

double SettingsViewModel::dataCapGB() const
{
    const NetworkUsageStore *store = m_state ? m_state->usageStore() : nullptr;
    // No store or no cap gives 0, the value of the "Off" choice.
    return store ? store->data().dataCapGB.value_or(0) : 0;
}

void SettingsViewModel::chooseDataCap(double gigabytes)
{
    NetworkUsageStore *store = m_state ? m_state->usageStore() : nullptr;
    if (!store)
        return;
    // Example: 50 sets a 50 GB cap; 0 or -5 clears it.
    store->setDataCap(gigabytes > 0 ? std::optional<double>(gigabytes) : std::nullopt);
}

QList<PickerOption> SettingsViewModel::languageOptions() const
{
    return SettingsDisplay::languageOptions();
}

QList<PickerOption> SettingsViewModel::frequencyOptions() const
{
    // Rebuilt on each read, so the labels follow the current language.
    return SettingsDisplay::frequencyOptions(language() == AppState::Arabic);
}

QList<PickerOption> SettingsViewModel::capOptions() const
{
    return SettingsDisplay::capOptions();
}

QString SettingsViewModel::versionText() const
{
    // Both hooks run on every read, though QML treats the property as constant.
    return SettingsDisplay::versionText(m_env.version(), m_env.buildNumber());
}

QString SettingsViewModel::linkText() const
{
    return kMakerDomain;
}

QUrl SettingsViewModel::linkUrl() const
{
    // StrictMode rejects a malformed text, giving an invalid URL.
    return QUrl(kMakerPage, QUrl::StrictMode);
}

void SettingsViewModel::openLink() const
{
    const QUrl url = linkUrl();
    // An invalid URL opens nothing.
    if (url.isValid())
        m_env.openUrl(url);
}

void SettingsViewModel::checkForUpdates() const
{
    // Never empty, because withRealMembers filled it at construction.
    m_env.checkForUpdates();
}
