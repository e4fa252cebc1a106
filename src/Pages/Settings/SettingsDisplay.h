#pragma once

#include <QString>
#include <QVariantList>

// The Settings page's rules for what its pickers and about card show. Pure
// functions: they read nothing but their arguments, never fail, and may be
// called on any thread. A picker's options are `{ value, label }` maps, in the
// order shown.
namespace SettingsDisplay {

// The languages: English (value AppState::English) "English", Arabic
// "العربية", each in its own script whatever the language shown.
QVariantList languageOptions();
// The auto clean frequencies "Daily", "Weekly", "Monthly" (the stored
// values), labelled in English or in Arabic.
QVariantList frequencyOptions(bool arabic);
// The data caps in gigabytes: 0 "Off", then 10, 20, 50, 100, 250 and 500 as "N GB".
QVariantList capOptions();
// "Version <version> (<build number>)", English in both languages.
QString versionText(const QString &version, const QString &buildNumber);

} // namespace SettingsDisplay
