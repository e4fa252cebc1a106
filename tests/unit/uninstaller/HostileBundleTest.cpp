#include "Platform/Dispatch.h"
#include "UninstallerFixture.h"
#include "Pages/Apps/AppUninstallerViewModel.h"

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
