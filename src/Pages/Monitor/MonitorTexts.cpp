/*
 * Supplies the Monitor page's fixed-word table to PageTexts, with the English and Arabic columns
 * both set to the English text through SAME.
 */
#include "MonitorTexts.h"

namespace Tidewisp {

namespace {

// The page stays English when the app is in Arabic: both columns match.
#define SAME(text) {text, text}

// Rows must follow MonitorTexts::Key order. The static_assert below checks only the count, so a
// swapped row would show the wrong word without failing the build. Active and ActiveBadge both
// hold "Active".
constexpr PageTexts::Entry kTable[] = {
    SAME("System Monitor"),
    SAME("Real-time performance monitoring"),
    SAME("Live"),
    SAME("CPU"),
    SAME("RAM"),
    SAME("User"),
    SAME("System"),
    SAME("Idle"),
    SAME("Wired"),
    SAME("Active"),
    SAME("Compressed"),
    SAME("Temperature"),
    SAME("Battery"),
    SAME("Fan Speed"),
    SAME("Download"),
    SAME("Upload"),
    SAME("Total: "),
    SAME("%"),
    SAME("Total Processes"),
    SAME("Threads"),
    SAME("Highest CPU"),
    SAME("Process"),
    SAME("PID"),
    SAME("Download Speed"),
    SAME("Upload Speed"),
    SAME("Active Interfaces"),
    SAME("Active"),
    SAME("Linux"),
    SAME("System Data"),
    SAME("Apps"),
    SAME("Docs"),
    SAME("Mail"),
    SAME("Other Users & Shared"),
    SAME("Free"),
    SAME("Total Capacity"),
    SAME("Available"),
    SAME("Used"),
};

#undef SAME

static_assert(std::size(kTable) == MonitorTexts::KeyCount, "one entry per key");

} // namespace

MonitorTexts::MonitorTexts(QObject *parent)
    : PageTexts(table(), parent)
{
}

// Returns a view over the static table, which lives for the whole program, so the span never
// dangles.
std::span<const PageTexts::Entry> MonitorTexts::table()
{
    return kTable;
}

} // namespace Tidewisp
