/*
 * Holds the Large Files page's fixed words as a table of English and Arabic pairs, handed to
 * PageTexts on construction. The size picker's options are built from the same table at each read.
 */
#include "Pages/LargeFiles/LargeFilesTexts.h"

#include <array>

namespace Tidewisp {

namespace {

// Each row's position is its Key. The array's size is KeyCount, so an extra row fails to compile,
// while a missing row still compiles and shifts nothing but the tail.
constexpr std::array<PageTexts::Entry, LargeFilesTexts::KeyCount> kTable{{
    {"Large Files", "Large Files"},
    {"Min:", "Min:"},
    {"Scan Now", "Scan Now"},
    {"Rescan", "Rescan"},
    {"Find Large Files", "Find Large Files"},
    {"Scan your computer to discover large files\nthat are taking up valuable disk space",
     "Scan your computer to discover large files\nthat are taking up valuable disk space"},
    {"Scanning...", "Scanning..."},
    {"No Large Files Found", "No Large Files Found"},
    {"\u00B7", "\u00B7"},
    {"Delete", "Delete"},
    {"Delete Selected Files?", "Delete Selected Files?"},
    {"Cancel", "Cancel"},
    {"Show in File Manager", "Show in File Manager"},
    {"Delete Result", "Delete Result"},
    {"OK", "OK"},
    {"50 MB", "50 MB"},
    {"100 MB", "100 MB"},
    {"250 MB", "250 MB"},
    {"500 MB", "500 MB"},
    {"1 GB", "1 GB"},
}};

} // namespace

LargeFilesTexts::LargeFilesTexts(QObject *parent)
    : PageTexts(table(), parent)
{
}

// Static, so the constructor can pass it to PageTexts before this object exists. The span views
// storage that lasts for the whole program.
std::span<const PageTexts::Entry> LargeFilesTexts::table()
{
    return kTable;
}

QList<PickerOption> LargeFilesTexts::sizeOptions() const
{
    // The values count mebibytes although the labels say MB and GB.
    static constexpr std::array<std::pair<int, int>, 5> kOptions{
        {{Size50, 50}, {Size100, 100}, {Size250, 250}, {Size500, 500}, {Size1000, 1000}}};
    // Labels come from text(key) on every call, so a language change relabels the options while
    // their int values stay fixed.
    QList<PickerOption> out;
    for (const auto &[key, value] : kOptions)
        out.append({value, text(key)});
    return out;
}

} // namespace Tidewisp
