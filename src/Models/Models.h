#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>

#include <optional>

// The value records that engines, view models and views pass around. Every
// record that a list shows carries an `id` made fresh (random) when the record
// is made: two records with equal content are still two records, and
// selections are sets of these ids.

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

// One entry Smart Clean found.
struct CleanableFile
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(Models::SafetyLevel safetyLevel MEMBER safetyLevel CONSTANT)
    Q_PROPERTY(bool hasDetail READ hasDetail CONSTANT)
    Q_PROPERTY(QString detail READ detailText CONSTANT)

public:
    CleanableFile();
    CleanableFile(QString name, QString path, qint64 size, SafetyLevel safetyLevel,
                  std::optional<QString> detail = std::nullopt);

    QUuid id;
    QString name;
    QString path;
    qint64 size = 0;
    SafetyLevel safetyLevel = SafetyLevel::Safe;
    std::optional<QString> detail; // the only field meant to change after creation

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
    bool hasDetail() const { return detail.has_value(); }
    QString detailText() const { return detail.value_or(QString()); }
};

// One scanned place of one category with the entries found there.
struct CleanableItem
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(Models::CleanCategory category MEMBER category CONSTANT)
    Q_PROPERTY(QString categoryName READ categoryName CONSTANT)
    Q_PROPERTY(QString categoryIcon READ categoryIcon CONSTANT)
    Q_PROPERTY(QString categoryColor READ categoryColor CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(QVariantList files READ filesList CONSTANT)
    Q_PROPERTY(int fileCount READ fileCount CONSTANT)
    Q_PROPERTY(Models::SafetyLevel dominantSafety READ dominantSafety CONSTANT)

public:
    CleanableItem();
    CleanableItem(CleanCategory category, QString path, qint64 size, QList<CleanableFile> files);

    QUuid id;
    CleanCategory category = CleanCategory::SystemCache;
    QString path;
    qint64 size = 0;
    QList<CleanableFile> files;

    // Unsafe when unsafe files outnumber safe and caution ones together; else
    // caution when caution files outnumber safe ones; else safe (also with no
    // files). Ties go to the safer level.
    SafetyLevel dominantSafety() const;

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
    QString categoryName() const { return displayName(category); }
    QString categoryIcon() const { return icon(category); }
    QString categoryColor() const { return color(category); }
    QVariantList filesList() const;
    int fileCount() const { return int(files.size()); }
};

// One installed application.
struct InstalledApp
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(bool hasIconPath READ hasIconPath CONSTANT)
    Q_PROPERTY(QString iconPath READ iconPathText CONSTANT)
    Q_PROPERTY(bool hasBundleIdentifier READ hasBundleIdentifier CONSTANT)
    Q_PROPERTY(QString bundleIdentifier READ bundleIdentifierText CONSTANT)

public:
    InstalledApp();
    InstalledApp(QString name, QString path, qint64 size, std::optional<QString> iconPath,
                 std::optional<QString> bundleIdentifier);

    // A copy with another size; every other field, `id` included, is kept.
    InstalledApp withSize(qint64 newSize) const;

    QUuid id;
    QString name;
    QString path;
    qint64 size = 0;
    std::optional<QString> iconPath;
    std::optional<QString> bundleIdentifier;

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
    bool hasIconPath() const { return iconPath.has_value(); }
    QString iconPathText() const { return iconPath.value_or(QString()); }
    bool hasBundleIdentifier() const { return bundleIdentifier.has_value(); }
    QString bundleIdentifierText() const { return bundleIdentifier.value_or(QString()); }
};

// One leftover file or folder of an application.
struct AppFileItem
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(Models::AppFileType type MEMBER type CONSTANT)
    Q_PROPERTY(QString typeName READ typeName CONSTANT)
    Q_PROPERTY(Models::SafetyLevel safetyLevel MEMBER safetyLevel CONSTANT)
    Q_PROPERTY(bool looseMatch MEMBER looseMatch CONSTANT)

public:
    AppFileItem();
    AppFileItem(QString name, QString path, qint64 size, AppFileType type, SafetyLevel safetyLevel);

    QUuid id;
    QString name;
    QString path;
    qint64 size = 0;
    AppFileType type = AppFileType::Cache;
    SafetyLevel safetyLevel = SafetyLevel::Safe;
    // Found in a folder every program shares (~/.cache, ~/.config, ...) by a
    // name that only loosely matches the application's: it may be another
    // program's. Listed and choosable by hand, but an uninstall of the whole
    // application leaves it.
    bool looseMatch = false;

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
    QString typeName() const { return rawValue(type); }
};

// One reading of the machine's load (not identifiable; every field may change).
struct SystemInfo
{
    Q_GADGET
    Q_PROPERTY(double cpuUsage MEMBER cpuUsage)
    Q_PROPERTY(double ramUsage MEMBER ramUsage)
    Q_PROPERTY(qint64 storageUsed MEMBER storageUsed)
    Q_PROPERTY(qint64 storageCapacity MEMBER storageCapacity)
    Q_PROPERTY(double temperature MEMBER temperature)
    Q_PROPERTY(int fanSpeed MEMBER fanSpeed)

public:
    SystemInfo() = default;
    SystemInfo(double cpuUsage, double ramUsage, qint64 storageUsed, qint64 storageCapacity,
               double temperature, int fanSpeed)
        : cpuUsage(cpuUsage), ramUsage(ramUsage), storageUsed(storageUsed),
          storageCapacity(storageCapacity), temperature(temperature), fanSpeed(fanSpeed)
    {
    }

    double cpuUsage = 0;        // fraction 0…1
    double ramUsage = 0;        // fraction 0…1
    qint64 storageUsed = 0;     // bytes
    qint64 storageCapacity = 0; // bytes
    double temperature = -1;    // °C; -1 when no reading
    int fanSpeed = 0;           // rpm; 0 when no reading
};

// One running process of the process list.
struct AppProcessInfo
{
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(double cpuUsage MEMBER cpuUsage CONSTANT)
    Q_PROPERTY(double ramMB MEMBER ramMB CONSTANT)
    Q_PROPERTY(qint32 pid MEMBER pid CONSTANT)

public:
    AppProcessInfo();
    AppProcessInfo(QString name, double cpuUsage, double ramMB, qint32 pid);

    QUuid id;
    QString name;
    double cpuUsage = 0; // percent
    double ramMB = 0;    // resident memory in units of 2^20 bytes
    qint32 pid = 0;

    QString idString() const { return id.toString(QUuid::WithoutBraces); }
};
