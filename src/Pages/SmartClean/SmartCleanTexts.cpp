/*
 * Hands the Smart Clean string table to PageTexts and maps a page state onto one of the five
 * subtitle keys.
 */
#include "Pages/SmartClean/SmartCleanTexts.h"

#include <array>

namespace Tidewisp {

namespace {

// In Key order.
constexpr std::array<PageTexts::Entry, 16> kTable{{
    {"Smart Clean", "تنظيف ذكي"},
    {"Ready to Clean", "جاهز للتنظيف"},
    {"Scan your computer to find junk files, caches,\nand unnecessary data that can be safely removed.",
     "افحص جهازك لإيجاد الملفات غير الضرورية وذاكرة التخزين المؤقت\nوالبيانات التي يمكن إزالتها بأمان."},
    {"All Clean! ✨", "نظيف تماماً! ✨"},
    {"Freed up", "تم تحرير"},
    {"of space", "من المساحة"},
    {"Your computer is running smoother now.", "جهازك يعمل بسلاسة أكبر الآن."},
    {"Include Browser Data", "Include Browser Data"},
    {"Scan Now", "Scan Now"},
    {"Cancel", "Cancel"},
    {"Scan Again", "Scan Again"},
    {"Scan your computer for junk files", "Scan your computer for junk files"},
    {"Looking for files to clean...", "Looking for files to clean..."},
    {"Review and select files to clean", "Review and select files to clean"},
    {"Cleaning in progress...", "Cleaning in progress..."},
    {"Cleaning complete!", "Cleaning complete!"},
}};

} // namespace

SmartCleanTexts::SmartCleanTexts(QObject *parent)
    : PageTexts(table(), parent)
{
}

std::span<const PageTexts::Entry> SmartCleanTexts::table()
{
    // The span views a static constexpr array, so it stays valid for the whole program.
    return kTable;
}

QString SmartCleanTexts::subtitle(int pageState) const
{
    // SubtitleDone - SubtitleIdle is 4, so states 0 to 4 are accepted; this needs the five
    // subtitle keys to stay contiguous and in page-state order. State 3 gives
    // text(SubtitleCleaning), while -1 or 5 give an empty QString.
    if (pageState < 0 || pageState > SubtitleDone - SubtitleIdle)
        return {};
    return text(SubtitleIdle + pageState);
}

} // namespace Tidewisp
