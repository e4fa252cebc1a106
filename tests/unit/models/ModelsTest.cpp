/*
 * Checks the data records: how a CleanableItem picks its dominant safety level, exact-text lookups
 * for CleanCategory and AppFileType with their raw values, icons and colours, per-construction
 * ids, InstalledApp::withSize, SystemInfo defaults, and reading an item and its files from QML.
 * Most checks loop over a table of inputs and expected results, streaming the failing row into the
 * message. The QML test prepares its engine with Tidewisp::prepareEngine before loading the
 * component.
 */
#include "Models/AppFileItem.h"
#include "Models/AppProcessInfo.h"
#include "Models/CleanableFile.h"
#include "Models/CleanableItem.h"
#include "Models/InstalledApp.h"
#include "Models/Models.h"
#include "Models/SystemInfo.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include "Utilities/EngineSetup.h"

namespace {

// Builds a Logs item holding the given number of Safe, Caution and Unsafe files, in that order,
// each of size 1. The third argument is the file count, which is also the files' summed size
// because every file is size 1.
CleanableItem itemWith(int safe, int caution, int unsafe)
{
    QList<CleanableFile> files;
    for (int i = 0; i < safe; ++i)
        files.append(CleanableFile(QStringLiteral("s"), QStringLiteral("/s"), 1, SafetyLevel::Safe));
    for (int i = 0; i < caution; ++i)
        files.append(CleanableFile(QStringLiteral("c"), QStringLiteral("/c"), 1, SafetyLevel::Caution));
    for (int i = 0; i < unsafe; ++i)
        files.append(CleanableFile(QStringLiteral("u"), QStringLiteral("/u"), 1, SafetyLevel::Unsafe));
    return CleanableItem(CleanCategory::Logs, QStringLiteral("/x"), safe + caution + unsafe, files);
}

} // namespace

TEST(CleanableItem, DominantSafetyTable)
{
    // Each row gives counts of safe, caution and unsafe files and the level dominantSafety must
    // report for them.
    struct Case { int safe, caution, unsafe; SafetyLevel expected; };
    // The rows fix ties and edge cases. No files gives Safe, and {1,1,0} and {1,0,1} give Safe
    // while {0,1,1} gives Caution. {1,1,2} gives Safe even though Unsafe has the most files, yet
    // {1,0,2} and {2,1,4} give Unsafe.
    const Case cases[] = {
        {0, 0, 0, SafetyLevel::Safe},    {1, 1, 0, SafetyLevel::Safe},    {0, 2, 1, SafetyLevel::Caution},
        {1, 0, 2, SafetyLevel::Unsafe},  {1, 1, 2, SafetyLevel::Safe},    {0, 1, 1, SafetyLevel::Caution},
        {1, 0, 1, SafetyLevel::Safe},    {0, 0, 1, SafetyLevel::Unsafe},  {2, 3, 0, SafetyLevel::Caution},
        {2, 1, 4, SafetyLevel::Unsafe},
    };
    for (const Case &c : cases) {
        // The streamed counts name the failing row, since a failure inside the loop otherwise
        // reports only the same source line.
        EXPECT_EQ(itemWith(c.safe, c.caution, c.unsafe).dominantSafety(), c.expected)
            << "safe " << c.safe << " caution " << c.caution << " unsafe " << c.unsafe;
    }
}

TEST(CleanCategory, FromRawMatchesExactRawValuesOnly)
{
    // Matching is exact: other letter case, a trailing space, a partial name or a null string all
    // give std::nullopt.
    EXPECT_EQ(cleanCategoryFromRaw(QStringLiteral("Old Downloads")), CleanCategory::Downloads);
    EXPECT_EQ(cleanCategoryFromRaw(QStringLiteral("old downloads")), std::nullopt);
    EXPECT_EQ(cleanCategoryFromRaw(QStringLiteral("downloads")), std::nullopt);
    EXPECT_EQ(cleanCategoryFromRaw(QStringLiteral("Old Downloads ")), std::nullopt);
    EXPECT_EQ(cleanCategoryFromRaw(QString()), std::nullopt);
    // Every case round-trips through its raw value, in declaration order.
    const QList<CleanCategory> all = allCleanCategories();
    // Exactly ten categories, starting with SystemCache and ending with Trash; adding or
    // reordering one means updating this count and the table below.
    ASSERT_EQ(all.size(), 10);
    EXPECT_EQ(all.first(), CleanCategory::SystemCache);
    EXPECT_EQ(all.last(), CleanCategory::Trash);
    for (CleanCategory c : all) {
        EXPECT_EQ(cleanCategoryFromRaw(rawValue(c)), c);
        // For every category the display name is the raw value itself.
        EXPECT_EQ(displayName(c), rawValue(c));
    }
}

TEST(CleanCategory, TableOfIconsAndColours)
{
    // One row per category: its raw value, icon name and expected colour.
    struct Row { CleanCategory c; const char *raw; const char *icon; const char *color; };
    const Row rows[] = {
        {CleanCategory::SystemCache, "System Cache", "gearshape.2.fill", "#0a84ff"},
        {CleanCategory::AppCache, "App Cache", "app.fill", "#ff9f0a"},
        {CleanCategory::Logs, "Log Files", "doc.text.fill", "#98989d"},
        {CleanCategory::XcodeDerived, "Xcode Derived Data", "hammer.fill", "#0a84ff"},
        {CleanCategory::BrowserCache, "Browser Cache", "globe", "#bf5af2"},
        {CleanCategory::MailDownloads, "Mail Downloads", "envelope.fill", "#ac8e68"},
        {CleanCategory::Downloads, "Old Downloads", "arrow.down.circle.fill", "#30d158"},
        {CleanCategory::IosBackups, "iOS Backups", "iphone.and.arrow.forward.fill", "#5e5ce6"},
        {CleanCategory::LargeFiles, "Large Files", "doc.badge.gauge", "#ff375f"},
        {CleanCategory::Trash, "Trash", "trash.fill", "#ff453a"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(rawValue(r.c), QLatin1String(r.raw));
        EXPECT_EQ(icon(r.c), QLatin1String(r.icon)) << r.raw;
        // The colour goes through QColor and name(), which yields lowercase #rrggbb, so the table
        // compares in that form.
        EXPECT_EQ(QColor(color(r.c)).name(), QLatin1String(r.color)) << r.raw;
    }
}

TEST(AppFileType, FromRaw)
{
    // Launcher's raw value is "Launch Agent"; the case name is refused in any spelling.
    EXPECT_EQ(appFileTypeFromRaw(QStringLiteral("Launch Agent")), AppFileType::Launcher);
    EXPECT_EQ(appFileTypeFromRaw(QStringLiteral("launcher")), std::nullopt);
    EXPECT_EQ(appFileTypeFromRaw(QStringLiteral("Launcher")), std::nullopt);
    const char *raws[] = {"Cache", "Preferences", "App Support", "Logs", "Saved State",
                          "Container", "Plugin", "Launch Agent", "Group Container"};
    for (const char *raw : raws) {
        const auto type = appFileTypeFromRaw(QLatin1String(raw));
        // ASSERT stops at the first unknown raw value, because the next line dereferences the
        // optional.
        ASSERT_TRUE(type.has_value()) << raw;
        EXPECT_EQ(rawValue(*type), QLatin1String(raw));
    }
}

TEST(Records, EqualContentStillGetsDistinctIds)
{
    const CleanableFile a(QStringLiteral("x"), QStringLiteral("/x"), 5, SafetyLevel::Safe);
    const CleanableFile b(QStringLiteral("x"), QStringLiteral("/x"), 5, SafetyLevel::Safe);
    // Ids come from construction, not content: identical arguments still give different, non-null
    // ids for all four record types.
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.id.isNull());
    // detail is optional and stays empty when the constructor is not given one.
    EXPECT_FALSE(a.detail.has_value());
    // An empty path, size 0 and no files are accepted too.
    const CleanableItem i1(CleanCategory::Trash, {}, 0, {});
    const CleanableItem i2(CleanCategory::Trash, {}, 0, {});
    EXPECT_NE(i1.id, i2.id);
    const AppFileItem f1(QStringLiteral("n"), QStringLiteral("/n"), 1, AppFileType::Cache, SafetyLevel::Safe);
    const AppFileItem f2(QStringLiteral("n"), QStringLiteral("/n"), 1, AppFileType::Cache, SafetyLevel::Safe);
    EXPECT_NE(f1.id, f2.id);
    EXPECT_NE(AppProcessInfo(QStringLiteral("p"), 0, 1, 2).id, AppProcessInfo(QStringLiteral("p"), 0, 1, 2).id);
    // A copy is the same record.
    const CleanableFile copy = a;
    // Copying keeps the id, so a copy is recognised as the same record by id.
    EXPECT_EQ(copy.id, a.id);
}

TEST(InstalledApp, SizeCopyKeepsIdAndOtherFields)
{
    const InstalledApp app(QStringLiteral("Notes"), QStringLiteral("/Applications/Notes.app"), 100,
                           QStringLiteral("/Applications/Notes.app"), std::nullopt);
    // withSize returns a new record; the original keeps size 100.
    const InstalledApp bigger = app.withSize(5000);
    // The sized copy keeps the id, which the fresh construction at the end of the test does not.
    EXPECT_EQ(bigger.id, app.id);
    EXPECT_EQ(bigger.size, 5000);
    EXPECT_EQ(app.size, 100);
    EXPECT_EQ(bigger.name, app.name);
    EXPECT_EQ(bigger.path, app.path);
    EXPECT_EQ(bigger.iconPath, app.iconPath);
    EXPECT_FALSE(bigger.bundleIdentifier.has_value());
    // A fresh record with the same fields is another application entry.
    EXPECT_NE(InstalledApp(app.name, app.path, 5000, app.iconPath, app.bundleIdentifier).id, app.id);
}

TEST(SystemInfo, DefaultsMeanNoReading)
{
    const SystemInfo info;
    // These are the values the monitor display shows as N/A: a negative temperature and a fan
    // speed of 0.
    EXPECT_EQ(info.temperature, -1);
    EXPECT_EQ(info.fanSpeed, 0);
}

// The views read the records as gadgets: properties and enumerations by name.
TEST(Records, ReadableFromQml)
{
    QQmlEngine engine;
    // Runs before the component is set up because the QML below imports Tidewisp.Engine and
    // compares against its Models enumeration.
    Tidewisp::prepareEngine(engine);
    CleanableFile file(QStringLiteral("a.log"), QStringLiteral("/l/a.log"), 42, SafetyLevel::Caution,
                       QStringLiteral("3 days old"));
    CleanableItem item(CleanCategory::Downloads, QStringLiteral("/d"), 42, {file});
    // The item reaches QML as a QVariant value whose properties and files list are then read by
    // name.
    engine.rootContext()->setContextProperty(QStringLiteral("theItem"), QVariant::fromValue(item));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Tidewisp.Engine
        QtObject {
            property string name: theItem.categoryName
            property string icon: theItem.categoryIcon
            property color tint: theItem.categoryColor
            property bool downloads: theItem.category === Models.Downloads
            property bool caution: theItem.dominantSafety === Models.Caution
            property int count: theItem.files.length
            property string fileName: theItem.files[0].name
            property string detail: theItem.files[0].detail
            property real size: theItem.files[0].size
            property bool fileCaution: theItem.files[0].safetyLevel === Models.Caution
            property string id: theItem.idString
        })", QUrl());
    // create() returns an object the caller owns; unique_ptr deletes it when the test ends.
    std::unique_ptr<QObject> obj(component.create());
    // If the QML fails to compile or create, its errors are printed instead of a bare null
    // failure.
    ASSERT_TRUE(obj) << component.errorString().toStdString();
    EXPECT_EQ(obj->property("name").toString(), QStringLiteral("Old Downloads"));
    EXPECT_EQ(obj->property("icon").toString(), QStringLiteral("arrow.down.circle.fill"));
    // The same colour as the Downloads row in the icon table, #30d158.
    EXPECT_EQ(obj->property("tint").value<QColor>(), QColor(0x30, 0xD1, 0x58));
    EXPECT_TRUE(obj->property("downloads").toBool());
    // The only file is Caution, so dominantSafety reports Caution.
    EXPECT_TRUE(obj->property("caution").toBool());
    EXPECT_EQ(obj->property("count").toInt(), 1);
    EXPECT_EQ(obj->property("fileName").toString(), QStringLiteral("a.log"));
    EXPECT_EQ(obj->property("detail").toString(), QStringLiteral("3 days old"));
    // size arrives in QML as a real, so it is read back as a double.
    EXPECT_EQ(obj->property("size").toDouble(), 42.0);
    EXPECT_TRUE(obj->property("fileCaution").toBool());
    // The id QML sees is the same text as idString() in C++.
    EXPECT_EQ(obj->property("id").toString(), item.idString());
}
