#include "Pages/Apps/AppsTexts.h"

namespace Tidewisp {

namespace {

#define SAME(text) {text, text}

// In Key order. The page reads in English in both languages; only its
// layout follows the reading direction.
constexpr PageTexts::Entry kTexts[] = {
    SAME("App Uninstaller"),
    SAME("Remove apps or clean their data safely"),
    SAME("Search apps..."),
    SAME("Loading apps..."),
    SAME("All"),
    SAME("Large"),
    SAME("Sort by Size"),
    SAME("Something went wrong"),
    SAME("OK"),
    SAME("Clear"),
    SAME("Remove"),
    SAME("Removing..."),
    SAME("Refresh"),
    SAME("Clear search"),
    SAME("Scanning files..."),
    SAME("No related files found"),
    SAME("Select All Safe"),
    SAME("Deselect All"),
    SAME("App Bundle"),
    SAME("Related Files"),
    SAME("Total"),
    SAME("Show in File Manager"),
};
#undef SAME

static_assert(std::size(kTexts) == AppsTexts::ShowInFileManager + 1);

} // namespace

AppsTexts::AppsTexts(QObject *parent) : PageTexts(table(), parent) {}

std::span<const PageTexts::Entry> AppsTexts::table()
{
    return kTexts;
}

} // namespace Tidewisp
