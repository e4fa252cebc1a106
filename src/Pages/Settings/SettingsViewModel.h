#pragma once

#include "AppDelegate.h"
#include "AppState.h"
#include "Utilities/PickerOption.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QList>

#include <functional>
#include <optional>

class Defaults;

// The Settings page's state: the stored preferences with their defaults, the
// login item, the language and tracking switches of AppState, the monthly cap
// of the usage store, the About texts and its two actions. The page binds its
// controls to these properties and calls the choose/set functions; every
// change is written at once, there is no Save.
//
// Preferences live in the user defaults (`Environment::defaults`, the store
// AppState uses) and are read on every use, so a page built again shows what
// the previous one stored. The language and tracking go through `state`; the
// cap through `state->usageStore()`.
//
// Main thread only.
class SettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The shared state; the page sets `AppState`. Null: language, tracking
    // and cap read their defaults and ignore writes.
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)

    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(bool showMenuBar READ showMenuBar WRITE setShowMenuBar NOTIFY showMenuBarChanged)
    Q_PROPERTY(bool autoCleanEnabled READ autoCleanEnabled WRITE setAutoCleanEnabled NOTIFY autoCleanEnabledChanged)
    Q_PROPERTY(QString cleanFrequency READ cleanFrequency WRITE setCleanFrequency NOTIFY cleanFrequencyChanged)
    Q_PROPERTY(bool confirmBeforeDelete READ confirmBeforeDelete WRITE setConfirmBeforeDelete NOTIFY confirmBeforeDeleteChanged)
    Q_PROPERTY(bool keepBackup30Days READ keepBackup30Days WRITE setKeepBackup30Days NOTIFY keepBackup30DaysChanged)
    // The Frequency row exists only while auto clean is on.
    Q_PROPERTY(bool frequencyRowShown READ autoCleanEnabled NOTIFY autoCleanEnabledChanged)

    // AppState.currentLanguage (an AppState::Language value).
    Q_PROPERTY(int language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool trackDataUsage READ trackDataUsage WRITE setTrackDataUsage NOTIFY trackDataUsageChanged)
    // The cap in decimal gigabytes, 0 without one.
    Q_PROPERTY(double dataCapGB READ dataCapGB NOTIFY dataCapChanged)

    // Picker choices, [{ value, label }] in order. The language labels never
    // change; the frequency labels follow the language; the cap's are English.
    Q_PROPERTY(QList<PickerOption> languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(QList<PickerOption> frequencyOptions READ frequencyOptions NOTIFY languageChanged)
    Q_PROPERTY(QList<PickerOption> capOptions READ capOptions CONSTANT)

    // About: "Version 1.2.0 (45)" (English in both languages) and the link.
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString linkText READ linkText CONSTANT)
    Q_PROPERTY(QUrl linkUrl READ linkUrl CONSTANT)

public:
    // What the page reads and changes of the machine. Unset members take the
    // real ones.
    struct Environment
    {
        // The user defaults; null: Defaults::standard() (the config folder
        // the environment names now).
        Defaults *defaults = nullptr;
        // Whether the login item is on (the default of "launchAtLogin",
        // asked once, when the view model is made); default
        // AppDelegate::isLoginItemEnabled.
        std::function<bool()> isLoginItemEnabled;
        // Writes or removes the login item; default
        // AppDelegate::setLoginItemEnabled (which logs skips and failures).
        std::function<AppDelegate::LoginItemChange(bool enabled)> setLoginItemEnabled;
        // Opens a web page in the browser; default QDesktopServices::openUrl.
        std::function<bool(const QUrl &url)> openUrl;
        // Starts a user-initiated update check; default the updater of
        // UpdateManager::shared(), which shows its own dialog.
        std::function<void()> checkForUpdates;
        // The version texts; defaults AppVersion::current / buildNumber.
        std::function<QString()> version;
        std::function<QString()> buildNumber;
        // The Tidewisp.app folder the real login item and version texts read;
        // empty: the one of the QML engine's AppEnvironment where QML made
        // the page, else Bundle::main().
        QString mainBundlePath;
    };

    // The user-default keys and the values they take while absent.
    static const QString kLaunchAtLogin;       // "launchAtLogin", the login item's state
    static const QString kShowMenuBar;         // "showMenuBar", true
    static const QString kAutoCleanEnabled;    // "autoCleanEnabled", false
    static const QString kCleanFrequency;      // "cleanFrequency", "Weekly"
    static const QString kConfirmBeforeDelete; // "confirmBeforeDelete", true
    static const QString kKeepBackup30Days;    // "keepBackup30Days", true

    explicit SettingsViewModel(QObject *parent = nullptr);
    explicit SettingsViewModel(Environment environment, QObject *parent = nullptr);
    ~SettingsViewModel() override;

    AppState *state() const { return m_state; }
    void setState(AppState *state);

    // Each reads its key, or the default while the key is absent.
    bool launchAtLogin() const;
    bool showMenuBar() const;
    bool autoCleanEnabled() const;
    QString cleanFrequency() const;
    bool confirmBeforeDelete() const;
    bool keepBackup30Days() const;

    // Stores the value and announces it. A changed launchAtLogin also
    // registers (true) or unregisters (false) the login item; when that
    // fails the previous value is stored back and announced, so the switch
    // never shows an item that is not there (the delegate has logged why).
    // A skip (not installed) keeps the new value.
    void setLaunchAtLogin(bool on);
    void setShowMenuBar(bool on);
    void setAutoCleanEnabled(bool on);
    // Any text is stored as given; the picker only offers the three values.
    void setCleanFrequency(const QString &frequency);
    void setConfirmBeforeDelete(bool on);
    void setKeepBackup30Days(bool on);

    // English without a state.
    int language() const;
    // Sets AppState.currentLanguage (which stores "appLanguage" and relabels
    // and mirrors the window). Values other than English and Arabic are ignored.
    void setLanguage(int language);
    // AppState.trackDataUsage; true without a state.
    bool trackDataUsage() const;
    void setTrackDataUsage(bool on);

    double dataCapGB() const;
    // The cap picker's write: no cap for 0 (or less), else `gigabytes`; what
    // was announced is forgotten and the usage file written at once. Without
    // a usage store nothing happens.
    Q_INVOKABLE void chooseDataCap(double gigabytes);

    QList<PickerOption> languageOptions() const;
    QList<PickerOption> frequencyOptions() const;
    QList<PickerOption> capOptions() const;

    QString versionText() const;
    QString linkText() const;
    QUrl linkUrl() const;

    // Opens linkUrl through the opener; nothing else happens.
    Q_INVOKABLE void openLink() const;
    // Starts the user-initiated update check; its dialog reports the outcome.
    Q_INVOKABLE void checkForUpdates() const;

signals:
    void stateChanged();
    void launchAtLoginChanged();
    void showMenuBarChanged();
    void autoCleanEnabledChanged();
    void cleanFrequencyChanged();
    void confirmBeforeDeleteChanged();
    void keepBackup30DaysChanged();
    void languageChanged();
    void trackDataUsageChanged();
    void dataCapChanged();

private:
    Defaults &defaults() const;
    bool storedBool(const QString &key, bool fallback) const;
    void storeBool(const QString &key, bool on, void (SettingsViewModel::*changed)());
    void watchStore();

    Environment m_env;
    QPointer<AppState> m_state;
    QMetaObject::Connection m_storeConnection;
    // The login item's state when the page was built.
    bool m_loginItemDefault = false;
};
