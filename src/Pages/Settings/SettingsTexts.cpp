/*
 * Hands the Settings page's fixed English/Arabic string pairs to the PageTexts base, which the
 * SettingsTexts getters then read by Key.
 */
#include "Pages/Settings/SettingsTexts.h"

#include <array>

namespace {

// clang-format off
constexpr std::array<Tidewisp::PageTexts::Entry, 17> kTexts{{
    {"Settings", "الإعدادات"},
    {"General", "عام"},
    {"Cleaning", "التنظيف"},
    {"Safety", "الأمان"},
    {"Data Usage", "Data Usage"},
    {"About", "حول"},
    {"Launch at Login", "تشغيل عند تسجيل الدخول"},
    {"Show in Menu Bar", "إظهار في شريط القوائم"},
    {"Language", "اللغة"},
    {"Enable Auto Clean", "Enable Auto Clean"},
    {"Frequency", "Frequency"},
    {"Confirm before deleting", "تأكيد قبل الحذف"},
    {"Keep backup for 30 days", "الاحتفاظ بنسخة احتياطية لمدة 30 يوم"},
    {"Track Data Usage", "Track Data Usage"},
    {"Monthly Data Cap", "Monthly Data Cap"},
    {"Tidewisp", "Tidewisp"},
    {"Check for Updates", "التحقق من التحديثات"},
}};
// clang-format on

} // namespace

// table() is a static span over a constexpr array, so the base gets storage that outlives every
// SettingsTexts object.
SettingsTexts::SettingsTexts(QObject *parent)
    : PageTexts(table(), parent)
{
}

std::span<const Tidewisp::PageTexts::Entry> SettingsTexts::table()
{
    // The 17-element array converts to the span, which carries its size. A new Key needs a row
    // added here at the same position and the count raised.
    return kTexts;
}
