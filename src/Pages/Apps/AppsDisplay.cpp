/*
 * Turns leftover kinds, safety levels, counts and sizes into the fixed symbols, colour keys and
 * texts the Apps page shows, and matches names against the search box. Each function depends only
 * on its arguments.
 */
#include "Pages/Apps/AppsDisplay.h"

#include "Platform/Format.h"

namespace {

// "1 app" / "3 apps" and the like; the number as "%lld" writes it.
QString countText(qsizetype count, const char *one, const char *many)
{
    // Zero gives an empty string, not "0 apps", so the selection bar shows nothing.
    if (count == 0)
        return {};
    // The count goes through qlonglong so any qsizetype prints in full. Example: 1 gives "1 app"
    // and 3 gives "3 apps".
    return QString::number(qlonglong(count)) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

} // namespace

namespace AppsDisplay {

Mark kindOf(AppFileType type)
{
    switch (type) {
    case AppFileType::Cache:
        return {"shippingbox", "accent", "Cache"};
    case AppFileType::Preference:
        return {"gearshape", "purple", "Preferences"};
    case AppFileType::Support:
        return {"lifesaver", "success", "App Support"};
    case AppFileType::Log:
        return {"doc.text", "gray", "Logs"};
    case AppFileType::SavedState:
        return {"clock.arrow.circlepath", "orange", "Saved State"};
    case AppFileType::Container:
        return {"archivebox", "accentLight", "Container"};
    case AppFileType::Plugin:
        return {"puzzlepiece", "pink", "Plugin"};
    case AppFileType::Launcher:
        return {"bolt", "yellow", "Launch Agent"};
    case AppFileType::GroupContainer:
        return {"person.3", "teal", "Group Container"};
    }
    // Reached only for a value outside the enumerators.
    return {"questionmark", "gray", ""};
}

Mark badgeOf(SafetyLevel level)
{
    switch (level) {
    case SafetyLevel::Safe:
        return {"checkmark.shield.fill", "success", "Safe"};
    case SafetyLevel::Caution:
        return {"exclamationmark.triangle.fill", "warning", "Caution"};
    case SafetyLevel::Unsafe:
        return {"xmark.shield.fill", "danger", "Keep"};
    }
    // A value outside the enumerators is shown like Unsafe, as "Keep".
    return {"xmark.shield.fill", "danger", "Keep"};
}

QString sizeText(qint64 bytes)
{
    return Format::byteCount(bytes, Format::ByteStyle::File);
}

QString appCountText(qsizetype count)
{
    return countText(count, "app", "apps");
}

QString fileCountText(qsizetype count)
{
    return countText(count, "file", "files");
}

QString selectedFilesText(int selected)
{
    // Example: 4 gives "4 selected", and 0 gives an empty string.
    if (selected == 0)
        return {};
    return QString::number(selected) + QStringLiteral(" selected");
}

bool nameMatches(const QString &name, const QString &search)
{
    // An empty search keeps every name; a search of only spaces is not treated as empty.
    if (search.isEmpty())
        return true;
    // A name stored decomposed ("Cafe" + U+0301) and one typed composed are
    // the same text: compare their canonical forms.
    return name.normalized(QString::NormalizationForm_C)
        .contains(search.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive);
}

} // namespace AppsDisplay
