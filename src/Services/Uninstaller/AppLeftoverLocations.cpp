/*
 * Holds the fixed table of folders searched for an application's leftovers and the mapping from a
 * leftover's type to its removal rating. Both are read-only lookups with no mutable state, so
 * callers on any thread see the same answers.
 */
#include "Services/Uninstaller/AppLeftoverLocations.h"

namespace AppLeftoverLocations {

const QList<Location> &all()
{
    // A function-local static is built once, on first call, and its initialisation is thread-safe,
    // so the returned reference stays valid for the program's life. Row order matters: the caller
    // keeps the first row that resolves to a given folder, so when two rows land on one folder,
    // the earlier row's type wins.
    static const QList<Location> locations = {
        {QStringLiteral("~/Library/Caches"), AppFileType::Cache},
        {QStringLiteral("~/Library/Preferences"), AppFileType::Preference},
        {QStringLiteral("~/Library/Application Support"), AppFileType::Support},
        {QStringLiteral("~/Library/Logs"), AppFileType::Log},
        {QStringLiteral("~/Library/Saved Application State"), AppFileType::SavedState},
        {QStringLiteral("~/Library/Containers"), AppFileType::Container},
        {QStringLiteral("~/Library/Group Containers"), AppFileType::GroupContainer},
        {QStringLiteral("~/Library/LaunchAgents"), AppFileType::Launcher},
        {QStringLiteral("~/Library/WebKit"), AppFileType::Support},
        {QStringLiteral("~/Library/HTTPStorages"), AppFileType::Support},
        {QStringLiteral("~/Library/Cookies"), AppFileType::Cache},
        {QStringLiteral("~/Library/Internet Plug-Ins"), AppFileType::Plugin},
        {QStringLiteral("~/Library/PreferencePanes"), AppFileType::Plugin},
        {QStringLiteral("/Users/Shared/Library/Application Support"), AppFileType::Support},
        {QStringLiteral("/Users/Shared/Library/Caches"), AppFileType::Cache},
        {QStringLiteral("/Users/Shared/Library/Logs"), AppFileType::Log},
        {QStringLiteral("/Library/Application Support"), AppFileType::Support},
        {QStringLiteral("/Library/Caches"), AppFileType::Cache},
        {QStringLiteral("/Library/LaunchAgents"), AppFileType::Launcher},
        {QStringLiteral("/Library/LaunchDaemons"), AppFileType::Launcher},
    };
    return locations;
}

SafetyLevel safetyLevel(AppFileType type)
{
    // Every enumerator of AppFileType is listed, so each known type gets its rating here.
    switch (type) {
    case AppFileType::Cache:
    case AppFileType::Log:
    case AppFileType::SavedState:
        return SafetyLevel::Safe;
    case AppFileType::Preference:
    case AppFileType::Support:
    case AppFileType::Container:
    case AppFileType::Plugin:
    case AppFileType::Launcher:
        return SafetyLevel::Caution;
    case AppFileType::GroupContainer:
        return SafetyLevel::Unsafe;
    }
    // Reached only by a value outside the listed enumerators; such a value is rated Unsafe, which
    // keeps it from ever being removed.
    return SafetyLevel::Unsafe;
}

} // namespace AppLeftoverLocations
