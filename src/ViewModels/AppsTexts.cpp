/*
 * Holds the Apps page's fixed words as English and Arabic pairs and gives that table to PageTexts
 * through the constructor. Each entry is looked up by its AppsTexts Key, so the array order must
 * follow the enum exactly.
 */
#include "ViewModels/AppsTexts.h"

namespace Tidewisp {

namespace {

// In Key order.
constexpr PageTexts::Entry kTexts[] = {
    {"App Uninstaller", "إلغاء تثبيت التطبيقات"},
    {"Remove apps or clean their data safely", "أزِل التطبيقات أو نظّف بياناتها بأمان"},
    {"Search apps...", "ابحث في التطبيقات..."},
    {"Loading apps...", "جارٍ تحميل التطبيقات..."},
    // The filter's own names, shown as they are in both languages.
    {"All", "All"},
    {"Large", "Large"},
    {"Sort by Size", "Sort by Size"},
    {"Something went wrong", "حدث خطأ ما"},
    {"OK", "حسنًا"},
    {"Clear", "مسح"},
    {"Remove", "إزالة"},
    {"Removing...", "جارٍ الإزالة..."},
    {"Refresh", "تحديث"},
    {"Clear search", "مسح البحث"},
    {"Scanning files...", "جارٍ فحص الملفات..."},
    {"No related files found", "لم يُعثر على ملفات مرتبطة"},
    {"Select All Safe", "تحديد كل الآمن"},
    {"Deselect All", "إلغاء تحديد الكل"},
    {"App Bundle", "حزمة التطبيق"},
    {"Related Files", "الملفات المرتبطة"},
    {"Total", "الإجمالي"},
    {"Show in Finder", "إظهار في مدير الملفات"},
};
// The table must hold exactly ShowInFileManager + 1 entries, so adding or dropping a text without
// a matching Key stops the build.
static_assert(std::size(kTexts) == AppsTexts::ShowInFileManager + 1);

} // namespace

AppsTexts::AppsTexts(QObject *parent) : PageTexts(table(), parent) {}

// The span points at a static array, so it stays valid for as long as PageTexts keeps it.
std::span<const PageTexts::Entry> AppsTexts::table()
{
    return kTexts;
}

} // namespace Tidewisp
