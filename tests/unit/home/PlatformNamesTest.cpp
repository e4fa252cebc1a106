// Texts that name the operating system name the one the program runs on; the
// Arabic texts, which already say "your device", keep their words.
#include "Pages/Apps/AppsTexts.h"
#include "Pages/Home/HomeDisplay.h"
#include "Pages/Home/HomeTexts.h"
#include "Pages/LargeFiles/LargeFilesTexts.h"
#include "Pages/MenuBar/MenuBarTexts.h"
#include "Pages/Monitor/MonitorTexts.h"
#include "Pages/RamBooster/RamBoosterTexts.h"
#include "Pages/SmartClean/SmartCleanTexts.h"
#include "Services/System/RamBoosterService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Tidewisp;

namespace {

// One row of the table: a label for failure traces, a way to produce the text in either language,
// and the exact English and Arabic strings it must equal.
struct NamedText
{
    const char *where;
    // Called with false for English and true for Arabic. Each row's function is called twice per
    // language, once for the exact match and once for the scan for other platform names.
    std::function<QString(bool arabic)> text;
    // UTF-8 literals, turned into QString with fromUtf8 before comparing. Where a row's Arabic
    // equals its English, that text returns the English words in both languages.
    const char *english;
    const char *arabic;
};

// Lets a row name a text table and a key instead of writing out a lambda. Texts must be
// default-constructible and offer text(int, bool).
template <typename Texts>
std::function<QString(bool)> entry(int key)
{
    // A fresh Texts object is made and destroyed on every call, so no lookup shares an instance
    // with another.
    return [key](bool arabic) { return std::make_unique<Texts>()->text(key, arabic); };
}

} // namespace

TEST(PlatformNames, TextsNameLinuxInEnglishAndKeepTheArabic)
{
    // The rows mix text tables, HomeDisplay status messages at the two scores 80 and 59, and a
    // process-group name lookup that ignores the language flag.
    const NamedText table[] = {
        {"Smart Clean idle", entry<SmartCleanTexts>(SmartCleanTexts::IdleSubtitle),
         "Scan your computer to find junk files, caches,\nand unnecessary data that can be safely removed.",
         "افحص جهازك لإيجاد الملفات غير الضرورية وذاكرة التخزين المؤقت\nوالبيانات التي يمكن إزالتها بأمان."},
        {"Smart Clean header", entry<SmartCleanTexts>(SmartCleanTexts::SubtitleIdle),
         "Scan your computer for junk files", "Scan your computer for junk files"},
        {"Smart Clean done", entry<SmartCleanTexts>(SmartCleanTexts::DoneClosingLine),
         "Your computer is running smoother now.", "جهازك يعمل بسلاسة أكبر الآن."},
        {"Large Files idle", entry<LargeFilesTexts>(LargeFilesTexts::IdleMessage),
         "Scan your computer to discover large files\nthat are taking up valuable disk space",
         "Scan your computer to discover large files\nthat are taking up valuable disk space"},
        {"Large Files reveal", entry<LargeFilesTexts>(LargeFilesTexts::ShowInFileManager), "Show in File Manager",
         "Show in File Manager"},
        {"Apps reveal", entry<AppsTexts>(AppsTexts::ShowInFileManager), "Show in File Manager",
         "Show in File Manager"},
        {"Home health 80", [](bool arabic) { return HomeDisplay::statusMessage(80, arabic); },
         "Your computer is in great shape! ✨", "جهازك بحالة ممتازة! ✨"},
        {"Home health 59", [](bool arabic) { return HomeDisplay::statusMessage(59, arabic); },
         "Your computer needs attention", "جهازك يحتاج اهتمام"},
        {"Home storage", entry<HomeTexts>(HomeTexts::VolumeName), "Linux", "Linux"},
        {"Tray storage", entry<MenuBarTexts>(MenuBarTexts::Volume), "Linux", "Linux"},
        {"Monitor storage", entry<MonitorTexts>(MonitorTexts::VolumeName), "Linux", "Linux"},
        {"Free Up RAM note", entry<RamBoosterTexts>(RamBoosterTexts::ReclaimNote),
         "Linux may reclaim this memory automatically", "Linux may reclaim this memory automatically"},
        {"process group", [](bool) { return RamBoosterService::resolveDisplayName(QStringLiteral("linux system")); },
         "Linux System", "Linux System"},
    };
    for (const NamedText &c : table) {
        // Tags each failure in this iteration with the row's label, so a mismatch names the page
        // it came from.
        SCOPED_TRACE(c.where);
        EXPECT_EQ(c.text(false), QString::fromUtf8(c.english));
        EXPECT_EQ(c.text(true), QString::fromUtf8(c.arabic));
        // Beyond the exact match, both languages are checked for "Mac", "macOS" and "Finder". The
        // offending text is streamed into the failure message.
        for (const bool arabic : {false, true}) {
            const QString text = c.text(arabic);
            EXPECT_FALSE(text.contains(QLatin1String("Mac")) || text.contains(QLatin1String("macOS"))
                         || text.contains(QLatin1String("Finder")))
                << text.toStdString();
        }
    }
}
