/*
 * Builds the Settings page's picker option lists and its version line from fixed tables. Each
 * table row becomes one PickerOption, in row order, pairing the value stored in the settings with
 * the label shown. Nothing is cached, so each call returns a fresh list.
 */
#include "Pages/Settings/SettingsDisplay.h"

#include "AppState.h"

namespace {

// value is what the settings store and compare; the two labels are only shown, chosen by language.
struct FrequencyChoice
{
    const char *value;
    const char *english;
    const char *arabic;
};
constexpr FrequencyChoice kFrequencies[] = {
    {"Daily", "Daily", "يوميًا"},
    {"Weekly", "Weekly", "أسبوعيًا"},
    {"Monthly", "Monthly", "شهريًا"},
};

// A gigabytes of 0 is the "Off" row. chooseDataCap treats 0 as no cap, and dataCapGB reports 0
// without one, so the picker selects it.
struct CapChoice
{
    double gigabytes;
    const char *label;
};
constexpr CapChoice kCaps[] = {
    {0, "Off"}, {10, "10 GB"}, {20, "20 GB"}, {50, "50 GB"}, {100, "100 GB"}, {250, "250 GB"}, {500, "500 GB"},
};

} // namespace

namespace SettingsDisplay {

QList<PickerOption> languageOptions()
{
    return {{int(AppState::English), QStringLiteral("English")}, {int(AppState::Arabic), QStringLiteral("العربية")}};
}

QList<PickerOption> frequencyOptions(bool arabic)
{
    QList<PickerOption> list;
    for (const FrequencyChoice &f : kFrequencies)
        list.append({QString::fromUtf8(f.value), QString::fromUtf8(arabic ? f.arabic : f.english)});
    return list;
}

QList<PickerOption> capOptions()
{
    QList<PickerOption> list;
    for (const CapChoice &c : kCaps)
        list.append({c.gigabytes, QString::fromUtf8(c.label)});
    return list;
}

QString versionText(const QString &version, const QString &buildNumber)
{
    // The two-argument arg fills %1 and %2 in a single pass, so a version text that itself
    // contains "%2" is not replaced again.
    return QStringLiteral("Version %1 (%2)").arg(version, buildNumber);
}

} // namespace SettingsDisplay
