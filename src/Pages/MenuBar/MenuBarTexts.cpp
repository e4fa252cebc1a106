#include "Pages/MenuBar/MenuBarTexts.h"

namespace {

// English in both columns: the panel is not translated. The drive's name is
// a fixed title, whatever the startup volume is called.
constexpr Tidewisp::PageTexts::Entry kTable[] = {
    {"CPU", "CPU"},
    {"Load", "Load"},
    {"Temp", "Temp"},
    {"Fan", "Fan"},
    {"RAM", "RAM"},
    {"GB free", "GB free"},
    {"Free RAM", "Free RAM"},
    {"Upload", "Upload"},
    {"Download", "Download"},
    {"Linux", "Linux"},
    {"System", "System"},
    {"Apps", "Apps"},
    {"Docs", "Docs"},
    {"Mail", "Mail"},
    {"Other", "Other"},
    {"Clean", "Clean"},
    {"Open Tidewisp", "Open Tidewisp"},
};

} // namespace

MenuBarTexts::MenuBarTexts(QObject *parent)
    : PageTexts(table(), parent)
{
}

std::span<const Tidewisp::PageTexts::Entry> MenuBarTexts::table()
{
    return kTable;
}
