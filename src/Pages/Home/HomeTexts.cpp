/*
 * Holds the Home page's word table, English beside Arabic in HomeTexts::Key order, and hands it to
 * PageTexts, which the header's getters read by key.
 */
#include "HomeTexts.h"

namespace {

// The cards stay English when the app is in Arabic.
#define SAME(text) {text, text}

// Rows follow the Key enum one for one; the static_assert below catches a count mismatch but not
// two rows swapped.
constexpr Tidewisp::PageTexts::Entry kTable[] = {
    {"Health Score", "معدل الصحة"},
    {"Quick Actions", "إجراءات سريعة"},
    {"Smart Clean", "تنظيف ذكي"},
    {"Scan & clean junk files", "فحص وتنظيف الملفات"},
    {"Apps", "التطبيقات"},
    {"Remove apps completely", "إزالة التطبيقات بالكامل"},
    {"Monitor", "المراقب"},
    {"Real-time performance", "الأداء في الوقت الحقيقي"},
    SAME("CPU"),
    SAME("RAM"),
    SAME("Linux"),
    SAME("Load"),
    SAME("Temp"),
    SAME("Upload"),
    SAME("Download"),
    SAME("GB"),
    SAME(" of "),
};

#undef SAME

static_assert(std::size(kTable) == HomeTexts::KeyCount, "one entry per key");

} // namespace

// kTable has static storage, so the span passed to the base stays valid for the whole run.
HomeTexts::HomeTexts(QObject *parent)
    : PageTexts(table(), parent)
{
}

std::span<const Tidewisp::PageTexts::Entry> HomeTexts::table()
{
    return kTable;
}
