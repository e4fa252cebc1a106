/*
 * Maps each Smart Clean category to its raw text, symbol name and colour, and each leftover-file
 * kind to its raw text, through two private tables. Every lookup scans a table linearly. The
 * category table's row order is the order allCleanCategories returns. Parsing raw text compares
 * exact bytes, and the first matching row wins.
 */
#include "Models/Models.h"

#include "Platform/SystemColors.h"

namespace {

// One table row. The raw text doubles as the display text, and the colour is a function that is
// called on each lookup rather than a stored value.
struct CleanCategoryRow
{
    CleanCategory category;
    const char *raw;
    const char *icon;
    SystemColors::Color (*color)();
};

const CleanCategoryRow kCleanCategories[] = {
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

// A linear search. A category with no row falls back to the first row, System Cache, so every
// category still gets some text, icon and colour.
const CleanCategoryRow &row(CleanCategory category)
{
    for (const CleanCategoryRow &r : kCleanCategories) {
        if (r.category == category)
            return r;
    }
    return kCleanCategories[0];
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
    // The rows are listed in the enum's declaration order, so this list follows that order.
    for (const CleanCategoryRow &r : kCleanCategories)
        out.append(r.category);
    return out;
}

std::optional<CleanCategory> cleanCategoryFromRaw(const QString &raw)
{
    for (const CleanCategoryRow &r : kCleanCategories) {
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
    // Calls the row's colour function on every call and returns its hex text.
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

// Unlike the category lookup, a kind without a row gives an empty string rather than a fallback
// row.
QString rawValue(AppFileType type)
{
    for (const FileTypeRow &r : kFileTypes) {
        if (r.type == type)
            return QString::fromLatin1(r.raw);
    }
    return {};
}
