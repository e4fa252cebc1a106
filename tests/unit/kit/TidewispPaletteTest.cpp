/*
 * Checks that TidewispPalette turns colour keys into colours: the theme keys give fixed colours,
 * every SystemColors entry gives its own RGB, and an unknown key gives transparent plus a Qt
 * warning. WarningLog captures Qt warnings for as long as it lives, so a test can demand none or
 * count them. sweep samples a display function across a range and collects every key it returns,
 * and the last test checks that each key any page's display code can produce resolves in the
 * palette.
 */
#include "Utilities/TidewispPalette.h"

#include "Models/DiskItem.h"
#include "Models/FileCategory.h"
#include "Pages/Apps/AppsDisplay.h"
#include "Pages/DataUsage/DataUsageDisplay.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerRow.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerSummary.h"
#include "Pages/DiskAnalyzer/DiskAnalyzerQuickTarget.h"
#include "Pages/Home/HomeDisplay.h"
#include "Pages/LargeFiles/LargeFilesDisplay.h"
#include "Pages/Monitor/MonitorDisplay.h"
#include "Platform/HomeFolders.h"
#include "Platform/SystemColors.h"

#include <QMetaEnum>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Collects the warnings Qt's message handler receives while it lives.
class WarningLog
{
public:
    // The comma operator sets s_current first, then installs handle and keeps the old handler so
    // the destructor can put it back.
    WarningLog() { s_current = this, m_previous = qInstallMessageHandler(&WarningLog::handle); }
    ~WarningLog()
    {
        // The old handler goes back before s_current is cleared, and the destructor always clears
        // it, so two nested logs would leave the outer one receiving nothing.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList warnings;

private:
    // Only warnings are kept, and nothing is passed on to the old handler, so messages are
    // swallowed while a log is installed.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg && s_current)
            s_current->warnings.append(message);
    }
    // Qt's handler is a plain function pointer and carries no object, so the log it should write
    // to is reached through this static.
    static inline WarningLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Every value `f` gives over the steps from `from` to `to`.
QSet<QString> sweep(double from, double to, double step, const std::function<QString(double)> &f)
{
    QSet<QString> keys;
    // The half-step slack keeps the last sample despite floating-point drift: adding 0.005 five
    // hundred times from -0.5 may land just past 2, and it is still included.
    for (double x = from; x <= to + step / 2; x += step)
        keys.insert(f(x));
    return keys;
}

} // namespace

TEST(TidewispPalette, ResolvesTheThemeFirstThenTheSystemPalette)
{
    struct Case
    {
        const char *key;
        QColor color;
    };
    const Case cases[] = {
        {"accent", QColor::fromRgbF(0.25f, 0.45f, 0.95f)},
        {"accentLight", QColor::fromRgbF(0.35f, 0.55f, 1.0f)},
        {"success", QColor::fromRgbF(0.2f, 0.8f, 0.55f)},
        {"warning", QColor::fromRgbF(1.0f, 0.65f, 0.15f)},
        {"danger", QColor::fromRgbF(0.95f, 0.3f, 0.35f)},
        {"textPrimary", QColor(255, 255, 255)},
        {"textSecondary", QColor::fromRgbF(1, 1, 1, 0.65f)},
        {"textMuted", QColor::fromRgbF(1, 1, 1, 0.4f)},
        {"windowBackground", QColor::fromRgbF(0.1f, 0.15f, 0.25f, 0.95f)},
        {"secondaryForeground", QColor::fromRgbF(1, 1, 1, 0.55f)},
        {"tertiaryForeground", QColor::fromRgbF(1, 1, 1, 0.25f)},
        {"separator", QColor::fromRgbF(1, 1, 1, 0.1f)},
        {"fillFaint", QColor::fromRgbF(1, 1, 1, 0.04f)},
        {"fillSubtle", QColor::fromRgbF(1, 1, 1, 0.06f)},
        {"fillMedium", QColor::fromRgbF(1, 1, 1, 0.08f)},
        {"orange", QColor(0xFF, 0x9F, 0x0A)},
        {"teal", QColor(0x40, 0xC8, 0xE0)},
        {"mint", QColor(0x63, 0xE6, 0xE2)},
        {"white", QColor(255, 255, 255)},
        {"black", QColor(0, 0, 0)},
        {"clear", QColor(Qt::transparent)},
    };
    TidewispPalette palette;
    WarningLog log;
    // The log is already live here, so a key that missed the theme and fell through to a warning
    // would fail the check at the end.
    for (const Case &c : cases)
        EXPECT_EQ(palette.named(QString::fromLatin1(c.key)), c.color) << c.key;
    // Pins the size of the theme table, so adding or removing a theme key calls for this list to
    // be revisited.
    EXPECT_EQ(TidewispPalette::themeKeys().size(), 15);
    for (const SystemColors::Color &c : SystemColors::all())
        EXPECT_EQ(palette.named(QString::fromLatin1(c.name)), QColor(c.red, c.green, c.blue)) << c.name;
    EXPECT_TRUE(log.warnings.isEmpty()) << qPrintable(log.warnings.join(QLatin1Char('\n')));
}

TEST(TidewispPalette, AnUnknownKeyIsLoggedAndDrawsNothing)
{
    TidewispPalette palette;
    WarningLog log;
    // "Accent" differs from a valid key only in case, so these show the lookup is case-sensitive;
    // the empty string is unknown too.
    for (const QString &key : {QStringLiteral("Accent"), QStringLiteral("systemBlue"), QString()}) {
        EXPECT_EQ(palette.named(key), QColor(Qt::transparent)) << qPrintable(key);
        EXPECT_FALSE(TidewispPalette::find(key).has_value()) << qPrintable(key);
    }
    // Six lookups over three unknown keys give exactly three warnings, one per key, the first
    // naming the key it failed on.
    ASSERT_EQ(log.warnings.size(), 3);
    EXPECT_TRUE(log.warnings.at(0).contains(QStringLiteral("Accent"))) << qPrintable(log.warnings.at(0));
}

// Every colour key a display function can return names a colour of the
// palette: a key that does not would draw nothing.
TEST(TidewispPalette, EveryKeyTheDisplayFunctionsReturnResolves)
{
    struct Source
    {
        const char *what;
        QSet<QString> keys;
    };
    std::vector<Source> sources;

    QSet<QString> kinds;
    // Walks every enumerator through QMetaEnum, so a new file type is checked without editing this
    // test.
    const QMetaEnum fileTypes = QMetaEnum::fromType<AppFileType>();
    for (int i = 0; i < fileTypes.keyCount(); ++i)
        kinds.insert(QString::fromLatin1(AppsDisplay::kindOf(AppFileType(fileTypes.value(i))).color));
    sources.push_back({"AppsDisplay::kindOf", kinds});
    QSet<QString> badges;
    for (SafetyLevel level : {SafetyLevel::Safe, SafetyLevel::Caution, SafetyLevel::Unsafe})
        badges.insert(QString::fromLatin1(AppsDisplay::badgeOf(level).color));
    sources.push_back({"AppsDisplay::badgeOf", badges});

    // The sweeps run past the sensible range (negative shares, over 100 percent) so out-of-range
    // branches return keys that are checked too.
    sources.push_back({"DataUsageDisplay::capColor", sweep(-0.5, 2, 0.005, DataUsageDisplay::capColor)});
    sources.push_back({"HomeDisplay::healthColor", sweep(-10, 110, 1, [](double s) { return HomeDisplay::healthColor(int(s)); })});
    sources.push_back({"HomeDisplay::storagePercentColor", sweep(-0.5, 2, 0.005, HomeDisplay::storagePercentColor)});
    sources.push_back({"MonitorDisplay::tempColor", sweep(-10, 150, 0.5, MonitorDisplay::tempColor)});
    sources.push_back({"MonitorDisplay::batteryColor", sweep(-10, 110, 0.005, MonitorDisplay::batteryColor)});
    sources.push_back({"MonitorDisplay::cpuColor", sweep(-10, 110, 0.005, MonitorDisplay::cpuColor)});
    sources.push_back({"MonitorDisplay::rankColor", sweep(-2, 20, 1, [](double r) { return MonitorDisplay::rankColor(int(r)); })});
    sources.push_back({"MonitorDisplay::interfaceColor", {MonitorDisplay::interfaceColor(true), MonitorDisplay::interfaceColor(false)}});

    QSet<QString> categories;
    for (FileCategory category : allFileCategories()) {
        categories.insert(colorKey(category));
        categories.insert(LargeFilesDisplay::rowColorKey(category));
    }
    sources.push_back({"colorKey / LargeFilesDisplay::rowColorKey", categories});

    QSet<QString> bars;
    // A total of zero is included so the bar colour for an empty tree is checked as well.
    for (qint64 total : {qint64(0), qint64(1), qint64(1'000'000'000)})
        bars += sweep(-0.5, 2, 0.005, [total](double share) { return DiskAnalyzerRow::sizeBarColor(share, total); });
    sources.push_back({"DiskAnalyzerRow::sizeBarColor", bars});

    std::vector<DiskItemPtr> items;
    // Twelve items sized 100 to 111 give the summary many entries to build coloured segments from.
    for (int i = 0; i < 12; ++i)
        items.push_back(std::make_shared<const DiskItem>(QByteArray("/data/") + QByteArray::number(i), 100 + i, true, 1));
    QSet<QString> segments;
    for (const DiskAnalyzerSummary::Segment &segment : DiskAnalyzerSummary::of(items).segments)
        segments.insert(segment.colorKey);
    sources.push_back({"DiskAnalyzerSummary segments", segments});

    HomeFolders::Environment home;
    // A home path that does not exist keeps the quick targets independent of the machine running
    // the test.
    home.home = QStringLiteral("/nonexistent-home");
    QSet<QString> targets;
    for (const DiskAnalyzerQuickTarget &target : DiskAnalyzerQuickTarget::all(HomeFolders(home)))
        targets.insert(target.colorKey);
    sources.push_back({"DiskAnalyzerQuickTarget::all", targets});

    for (const Source &source : sources) {
        // An empty set would pass the loop below without checking anything, so each source must
        // return at least one key.
        EXPECT_FALSE(source.keys.isEmpty()) << source.what;
        for (const QString &key : source.keys)
            EXPECT_TRUE(TidewispPalette::find(key).has_value()) << source.what << " returns \"" << qPrintable(key) << '"';
    }
}
