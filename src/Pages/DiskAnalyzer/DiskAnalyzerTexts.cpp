/*
 * Supplies the Disk Analyzer's fixed strings to PageTexts as a static two-column table. Lookups go
 * by DiskAnalyzerTexts::Key, so the row order here must follow that enum.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerTexts.h"

namespace {

// English in both columns: this page is not translated.
constexpr Tidewisp::PageTexts::Entry kTable[] = {
    {"Disk Analyzer", "Disk Analyzer"},
    {"Select a disk or folder to analyze", "Select a disk or folder to analyze"},
    {"Analyzing disk usage...", "Analyzing disk usage..."},
    {"Scan Again", "Scan Again"},
    {"Disks", "Disks"},
    {"Select a disk to scan", "Select a disk to scan"},
    {"Quick Scan", "Quick Scan"},
    {"Common locations to analyze", "Common locations to analyze"},
    {"Startup", "Startup"},
    {"of", "of"},
    {"Delete Result", "Delete Result"},
    {"OK", "OK"},
    {"Scanning", "Scanning"},
    {"Select All", "Select All"},
    {"Deselect All", "Deselect All"},
    {"Total Size", "Total Size"},
    {"Items", "Items"},
    {"Files", "Files"},
    {"Distribution", "Distribution"},
    {"Root", "Root"},
};

} // namespace

DiskAnalyzerTexts::DiskAnalyzerTexts(QObject *parent)
    : PageTexts(table(), parent)
{
}

std::span<const Tidewisp::PageTexts::Entry> DiskAnalyzerTexts::table()
{
    // The span points at a namespace-scope array, so it stays valid for the rest of the program.
    return kTable;
}
