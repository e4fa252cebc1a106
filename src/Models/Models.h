#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The enumerations that the value records of the engines share, with their
// raw values. The records themselves have a file each (CleanableFile,
// CleanableItem, InstalledApp, AppFileItem, SystemInfo, AppProcessInfo):
// every record that a list shows carries an `id` made fresh (random) when the
// record is made, so two records with equal content are still two records,
// and selections are sets of these ids.

// Enumerations, gathered in one meta-object so that QML reads them as
// `Models.Safe`, `Models.SystemCache`, `Models.Launcher`.
namespace Models {
Q_NAMESPACE

// The safety rating of an entry; order matters (safest first).
enum class SafetyLevel { Safe, Caution, Unsafe };
Q_ENUM_NS(SafetyLevel)

// Smart Clean's categories, in declaration order (see allCleanCategories).
enum class CleanCategory {
    SystemCache,
    AppCache,
    Logs,
    XcodeDerived,
    BrowserCache,
    MailDownloads,
    Downloads,
    IosBackups,
    LargeFiles,
    Trash,
};
Q_ENUM_NS(CleanCategory)

// The kind of an application's leftover file.
enum class AppFileType {
    Cache,
    Preference,
    Support,
    Log,
    SavedState,
    Container,
    Plugin,
    Launcher,
    GroupContainer,
};
Q_ENUM_NS(AppFileType)

} // namespace Models

using Models::AppFileType;
using Models::CleanCategory;
using Models::SafetyLevel;

// Every category, in declaration order.
QList<CleanCategory> allCleanCategories();
// The category whose raw value is exactly `raw` (letter case included):
// "Old Downloads" gives Downloads; "old downloads" and "downloads" give none.
std::optional<CleanCategory> cleanCategoryFromRaw(const QString &raw);
// The raw value, which is also the display text ("System Cache", …).
QString rawValue(CleanCategory category);
QString displayName(CleanCategory category);
// The system symbol name ("gearshape.2.fill", …).
QString icon(CleanCategory category);
// The category's colour as "#RRGGBB" (QML reads it as a colour).
QString color(CleanCategory category);

// The kind whose raw value is exactly `raw` ("Launch Agent" gives Launcher).
std::optional<AppFileType> appFileTypeFromRaw(const QString &raw);
// The raw value, which is also the display text ("Cache", "Preferences", …).
QString rawValue(AppFileType type);
