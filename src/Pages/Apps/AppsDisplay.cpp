#include "Pages/Apps/AppsDisplay.h"

#include "Platform/Format.h"

namespace {

// "1 app" / "3 apps" and the like; the number as "%lld" writes it.
QString countText(qsizetype count, bool arabic, const char *one, const char *many, const char *oneArabic,
                  const char *manyArabic)
{
    if (count == 0)
        return {};
    const QString number = QString::number(qlonglong(count));
    if (arabic)
        return number + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? oneArabic : manyArabic);
    return number + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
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
    return {"xmark.shield.fill", "danger", "Keep"};
}

QString sizeText(qint64 bytes)
{
    return Format::byteCount(bytes, Format::ByteStyle::File);
}

QString appCountText(qsizetype count, bool arabic)
{
    return countText(count, arabic, "app", "apps", "تطبيق", "تطبيقات");
}

QString fileCountText(qsizetype count, bool arabic)
{
    return countText(count, arabic, "file", "files", "ملف", "ملفات");
}

QString selectedFilesText(int selected, bool arabic)
{
    if (selected == 0)
        return {};
    return arabic ? QString::number(selected) + QStringLiteral(" محدد")
                  : QString::number(selected) + QStringLiteral(" selected");
}

} // namespace AppsDisplay
