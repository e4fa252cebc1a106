#include "Pages/Settings/SettingsDisplay.h"

#include "AppState.h"

#include <QVariantMap>

namespace {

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

struct CapChoice
{
    double gigabytes;
    const char *label;
};
constexpr CapChoice kCaps[] = {
    {0, "Off"}, {10, "10 GB"}, {20, "20 GB"}, {50, "50 GB"}, {100, "100 GB"}, {250, "250 GB"}, {500, "500 GB"},
};

QVariantMap option(const QVariant &value, const QString &label)
{
    return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

} // namespace

namespace SettingsDisplay {

QVariantList languageOptions()
{
    return {option(int(AppState::English), QStringLiteral("English")),
            option(int(AppState::Arabic), QStringLiteral("العربية"))};
}

QVariantList frequencyOptions(bool arabic)
{
    QVariantList list;
    for (const FrequencyChoice &f : kFrequencies)
        list.append(option(QString::fromUtf8(f.value), QString::fromUtf8(arabic ? f.arabic : f.english)));
    return list;
}

QVariantList capOptions()
{
    QVariantList list;
    for (const CapChoice &c : kCaps)
        list.append(option(c.gigabytes, QString::fromUtf8(c.label)));
    return list;
}

QString versionText(const QString &version, const QString &buildNumber)
{
    return QStringLiteral("Version %1 (%2)").arg(version, buildNumber);
}

} // namespace SettingsDisplay
