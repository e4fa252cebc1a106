#include "Models/Models.h"

#include "Platform/SystemColors.h"

namespace {

struct CategoryRow
{
    CleanCategory category;
    const char *raw;
    const char *icon;
    SystemColors::Color (*color)();
};

const CategoryRow kCategories[] = {
    {CleanCategory::SystemCache, "System Cache", "gearshape.2.fill", &SystemColors::blue},
    {CleanCategory::AppCache, "App Cache", "app.fill", &SystemColors::orange},
    {CleanCategory::Logs, "Log Files", "doc.text.fill", &SystemColors::gray},
    {CleanCategory::XcodeDerived, "Xcode Derived Data", "hammer.fill", &SystemColors::blue},
    {CleanCategory::BrowserCache, "Browser Cache", "globe", &SystemColors::purple},
    {CleanCategory::MailDownloads, "Mail Downloads", "envelope.fill", &SystemColors::brown},
    {CleanCategory::Downloads, "Old Downloads", "arrow.down.circle.fill", &SystemColors::green},
    {CleanCategory::IosBackups, "iOS Backups", "iphone.and.arrow.forward.fill", &SystemColors::indigo},
    {CleanCategory::LargeFiles, "Large Files", "doc.badge.gauge", &SystemColors::pink},
    {CleanCategory::Trash, "Trash", "trash.fill", &SystemColors::red},
};

const CategoryRow &row(CleanCategory category)
{
    for (const CategoryRow &r : kCategories) {
        if (r.category == category)
            return r;
    }
    return kCategories[0];
}

struct FileTypeRow
{
    AppFileType type;
    const char *raw;
};

const FileTypeRow kFileTypes[] = {
    {AppFileType::Cache, "Cache"},
    {AppFileType::Preference, "Preferences"},
    {AppFileType::Support, "App Support"},
    {AppFileType::Log, "Logs"},
    {AppFileType::SavedState, "Saved State"},
    {AppFileType::Container, "Container"},
    {AppFileType::Plugin, "Plugin"},
    {AppFileType::Launcher, "Launch Agent"},
    {AppFileType::GroupContainer, "Group Container"},
};

} // namespace

QList<CleanCategory> allCleanCategories()
{
    QList<CleanCategory> out;
    for (const CategoryRow &r : kCategories)
        out.append(r.category);
    return out;
}

std::optional<CleanCategory> cleanCategoryFromRaw(const QString &raw)
{
    for (const CategoryRow &r : kCategories) {
        if (raw == QLatin1String(r.raw))
            return r.category;
    }
    return std::nullopt;
}

QString rawValue(CleanCategory category)
{
    return QString::fromLatin1(row(category).raw);
}

QString displayName(CleanCategory category)
{
    return rawValue(category);
}

QString icon(CleanCategory category)
{
    return QString::fromLatin1(row(category).icon);
}

QString color(CleanCategory category)
{
    return row(category).color().hex();
}

std::optional<AppFileType> appFileTypeFromRaw(const QString &raw)
{
    for (const FileTypeRow &r : kFileTypes) {
        if (raw == QLatin1String(r.raw))
            return r.type;
    }
    return std::nullopt;
}

QString rawValue(AppFileType type)
{
    for (const FileTypeRow &r : kFileTypes) {
        if (r.type == type)
            return QString::fromLatin1(r.raw);
    }
    return {};
}

CleanableFile::CleanableFile()
    : id(QUuid::createUuid())
{
}

CleanableFile::CleanableFile(QString name, QString path, qint64 size, SafetyLevel safetyLevel,
                             std::optional<QString> detail)
    : id(QUuid::createUuid())
    , name(std::move(name))
    , path(std::move(path))
    , size(size)
    , safetyLevel(safetyLevel)
    , detail(std::move(detail))
{
}

CleanableItem::CleanableItem()
    : id(QUuid::createUuid())
{
}

CleanableItem::CleanableItem(CleanCategory category, QString path, qint64 size, QList<CleanableFile> files)
    : id(QUuid::createUuid())
    , category(category)
    , path(std::move(path))
    , size(size)
    , files(std::move(files))
{
}

SafetyLevel CleanableItem::dominantSafety() const
{
    qsizetype safe = 0, caution = 0, unsafe = 0;
    for (const CleanableFile &f : files) {
        switch (f.safetyLevel) {
        case SafetyLevel::Safe: ++safe; break;
        case SafetyLevel::Caution: ++caution; break;
        case SafetyLevel::Unsafe: ++unsafe; break;
        }
    }
    if (unsafe > safe + caution)
        return SafetyLevel::Unsafe;
    if (caution > safe)
        return SafetyLevel::Caution;
    return SafetyLevel::Safe;
}

QVariantList CleanableItem::filesList() const
{
    QVariantList out;
    out.reserve(files.size());
    for (const CleanableFile &f : files)
        out.append(QVariant::fromValue(f));
    return out;
}

InstalledApp::InstalledApp()
    : id(QUuid::createUuid())
{
}

InstalledApp::InstalledApp(QString name, QString path, qint64 size, std::optional<QString> iconPath,
                           std::optional<QString> bundleIdentifier)
    : id(QUuid::createUuid())
    , name(std::move(name))
    , path(std::move(path))
    , size(size)
    , iconPath(std::move(iconPath))
    , bundleIdentifier(std::move(bundleIdentifier))
{
}

InstalledApp InstalledApp::withSize(qint64 newSize) const
{
    InstalledApp copy = *this;
    copy.size = newSize;
    return copy;
}

AppFileItem::AppFileItem()
    : id(QUuid::createUuid())
{
}

AppFileItem::AppFileItem(QString name, QString path, qint64 size, AppFileType type, SafetyLevel safetyLevel)
    : id(QUuid::createUuid())
    , name(std::move(name))
    , path(std::move(path))
    , size(size)
    , type(type)
    , safetyLevel(safetyLevel)
{
}

AppProcessInfo::AppProcessInfo()
    : id(QUuid::createUuid())
{
}

AppProcessInfo::AppProcessInfo(QString name, double cpuUsage, double ramMB, qint32 pid)
    : id(QUuid::createUuid())
    , name(std::move(name))
    , cpuUsage(cpuUsage)
    , ramMB(ramMB)
    , pid(pid)
{
}
