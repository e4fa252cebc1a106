#pragma once

// The Settings page's QML tests keep their user defaults in a config folder
// of their own, so a language chosen here never reaches another test binary;
// the singleton SettingsTestBench (import Tidewisp.Test) reads and clears it,
// and makes view models whose login-item writer always fails.

#include "Platform/Defaults.h"
#include "Pages/Settings/SettingsViewModel.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>
#include <QtQml>

namespace SettingsBench {

inline QTemporaryDir &configFolder()
{
    static QTemporaryDir folder;
    return folder;
}

class SettingsTestBench : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The stored text of `key`, or "<absent>".
    Q_INVOKABLE QString stored(const QString &key) const
    {
        return Defaults::standard().stringValue(key).value_or(QStringLiteral("<absent>"));
    }
    // A view model on the shared state whose login-item changes all fail
    // (the engine owns it).
    Q_INVOKABLE SettingsViewModel *failingLoginViewModel(AppState *state) const
    {
        SettingsViewModel::Environment env;
        env.isLoginItemEnabled = [] { return false; };
        env.setLoginItemEnabled = [](bool) { return AppDelegate::LoginItemChange::Failed; };
        auto *model = new SettingsViewModel(env);
        model->setState(state);
        return model;
    }
    // Forgets every key the page writes.
    Q_INVOKABLE void clear() const
    {
        for (const char *key : {"launchAtLogin", "showMenuBar", "autoCleanEnabled", "cleanFrequency",
                                "confirmBeforeDelete", "keepBackup30Days", "trackDataUsage", "appLanguage"})
            Defaults::standard().remove(QString::fromLatin1(key));
    }
};

} // namespace SettingsBench
