/*
 * Supplies the page's 18-entry word table to the PageTexts base, one row per RamBoosterTexts::Key
 * in the same order.
 */
#include "Pages/RamBooster/RamBoosterTexts.h"

#include <array>

namespace {

// clang-format off
constexpr std::array<Tidewisp::PageTexts::Entry, 18> kTexts{{
    {"Free Up RAM", "Free Up RAM"},
    {"Live", "Live"},
    {"Paused", "Paused"},
    {"In Use", "In Use"},
    {"Pressure", "Pressure"},
    {"5s", "5s"},
    {"10s", "10s"},
    {"30s", "30s"},
    {"Active", "Active"},
    {"Wired", "Wired"},
    {"Compressed", "Compressed"},
    {"Reclaimable", "Reclaimable"},
    {"Free", "Free"},
    {"Free Up RAM", "Free Up RAM"},
    {"Freeing...", "Freeing..."},
    {"Linux may reclaim this memory automatically", "Linux may reclaim this memory automatically"},
    {"Memory Usage by App", "Memory Usage by App"},
    {"Loading...", "Loading..."},
}};
// clang-format on

} // namespace

// The table is handed to the base once, at construction.
RamBoosterTexts::RamBoosterTexts(QObject *parent)
    : PageTexts(table(), parent)
{
}

// kTexts has static storage, so the returned span stays valid for the whole program.
std::span<const Tidewisp::PageTexts::Entry> RamBoosterTexts::table()
{
    return kTexts;
}
