#pragma once

#include "Utilities/PickerOption.h"

#include <QList>
#include <QString>

// The Settings page's rules for what its pickers and about card show. Pure
// functions: they read nothing but their arguments, never fail, and may be
// called on any thread. A picker's options are in the order shown, each value
// of the type of the setting it stands for.
namespace SettingsDisplay {

// The languages: English (value AppState::English, an int) "English", Arabic
// "العربية", each in its own script whatever the language shown.
QList<PickerOption> languageOptions();
// The auto clean frequencies "Daily", "Weekly", "Monthly" (the stored
// values, strings), labelled in English or in Arabic.
QList<PickerOption> frequencyOptions(bool arabic);
// The data caps in gigabytes (doubles): 0 "Off", then 10, 20, 50, 100, 250
// and 500 as "N GB".
QList<PickerOption> capOptions();
// "Version <version> (<build number>)", English in both languages.
QString versionText(const QString &version, const QString &buildNumber);

} // namespace SettingsDisplay
