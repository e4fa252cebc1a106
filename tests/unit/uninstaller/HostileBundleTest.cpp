#include "Platform/Dispatch.h"
#include "UninstallerFixture.h"
#include "Pages/Apps/AppUninstallerViewModel.h"
#include "Platform/PropertyList.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace UninstallerTest;

// A download in the home Applications folder whose information list nests
// 200,000 arrays (3 MB): read on the page's own pool thread, as the page
// reads it, it is no list. The app is still listed, without identifier,
// beside an ordinary one.
TEST(HostileBundle, ADeeplyNestedInformationListIsListedWithoutIdentifierOnThePagesThread)
{
    Machine m;
    QByteArray deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>CFBundleIdentifier</key><string>com.example.deep</string><key>Nest</key>";
    constexpr int kLevels = 200000;
    deep.reserve(deep.size() + 15 * kLevels + 32);
    for (int i = 0; i < kLevels; ++i)
        deep += "<array>";
    for (int i = 0; i < kLevels; ++i)
        deep += "</array>";
    deep += "</dict></plist>\n";
    m.tree.write(QStringLiteral("home/Applications/Deep.app/Contents/Info.plist"), deep);
    m.tree.write(QStringLiteral("Applications/Plain.app/Contents/Info.plist"), infoList(QStringLiteral("com.example.plain"), false));

    AppUninstallerViewModel vm({std::make_shared<const AppUninstallerService>(m.environment()), {}});
    vm.refreshApps();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !vm.isLoading(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(60000));
    QCoreApplication::processEvents();

    QMap<QString, std::optional<QString>> identifiers;
    for (const InstalledApp &app : vm.apps())
        identifiers.insert(app.name, app.bundleIdentifier);
    EXPECT_EQ(identifiers, (QMap<QString, std::optional<QString>>{{QStringLiteral("Deep"), std::nullopt},
                                                                   {QStringLiteral("Plain"), QStringLiteral("com.example.plain")}}));
}

// libplist reads a tag name as a C string, so "<array\0>" is an array to it:
// a 1.7 MB list of them nests 99,901 levels, within the node bound. Run with
// the stack a pool thread gets under a 2 MiB limit, the page's refresh must
// list the app without identifier rather than hand libplist a tree it frees
// recursively. Only as a child of the test below.
TEST(HostileBundle, DISABLED_NulEndedTagsNestNoDeeperOnTheRefreshsThreads)
{
    Machine m;
    QByteArray deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>CFBundleIdentifier</key><string>com.example.nul</string><key>Nest</key>";
    const int levels = int(PropertyList::kMaxObjects) - 99;
    const QByteArray open("<array\0>", 8);
    const QByteArray close("</array\0>", 9);
    deep.reserve(deep.size() + (open.size() + close.size()) * levels + 32);
    for (int i = 0; i < levels; ++i)
        deep += open;
    for (int i = 0; i < levels; ++i)
        deep += close;
    deep += "</dict></plist>\n";
    m.tree.write(QStringLiteral("home/Applications/Nul.app/Contents/Info.plist"), deep);
    m.tree.write(QStringLiteral("Applications/Plain.app/Contents/Info.plist"), infoList(QStringLiteral("com.example.plain"), false));

    AppUninstallerViewModel vm({std::make_shared<const AppUninstallerService>(m.environment()), {}});
    vm.refreshApps();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !vm.isLoading(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(60000));
    QCoreApplication::processEvents();

    QMap<QString, std::optional<QString>> identifiers;
    for (const InstalledApp &app : vm.apps())
        identifiers.insert(app.name, app.bundleIdentifier);
    EXPECT_EQ(identifiers, (QMap<QString, std::optional<QString>>{{QStringLiteral("Nul"), std::nullopt},
                                                                   {QStringLiteral("Plain"), QStringLiteral("com.example.plain")}}));
}

TEST(HostileBundle, NulEndedTagsNestNoDeeperUnderATwoMebibyteStack)
{
    const TestSupport::ChildRun run =
        TestSupport::runWithStackLimit(QStringLiteral("HostileBundle.DISABLED_NulEndedTagsNestNoDeeperOnTheRefreshsThreads"), 2 * 1024 * 1024);
    EXPECT_TRUE(run.passedOne()) << "status " << run.status << "\n" << run.output.right(4000).toStdString();
}
