/*
 * Loads the update dialog QML against a real UpdateCheck and a local FeedServer, and checks the
 * text and buttons it shows while checking and after each outcome. Items are found by objectName
 * through textOf and isShown, so renaming one in the QML breaks these tests. The other tests start
 * the whole program to see it open the dialog on a user check, and build a QML object that reads
 * the AppDelegate, AppVersion and UpdateManager singletons.
 */
#include "FeedServer.h"
#include "Platform/UpdateCheck.h"
#include "Utilities/EngineSetup.h"
#include "Services/Updates/UpdateManager.h"
#include "TestSupport.h"
#include "TidewispApp.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

// A missing item reads as "<missing>", so a renamed objectName shows up as a failed comparison and
// not as a null dereference.
QString textOf(QObject *root, const char *name)
{
    QObject *item = root->findChild<QObject *>(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// Gives false both when the item is absent and when it is hidden.
bool isShown(QObject *root, const char *name)
{
    auto *item = root->findChild<QQuickItem *>(QString::fromLatin1(name));
    return item && item->isVisible();
}

} // namespace

TEST(UpdateDialog, ShowsTheOutcomeAndOffersThePageOnlyForANewerVersion)
{
    QQmlApplicationEngine engine;
    Tidewisp::prepareEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tidewisp/Shell/UpdateDialog.qml")));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto *dialog = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->flags() & Qt::Dialog, 0);

    FeedServer server;
    UpdateCheck check(server.url(), QStringLiteral("2.3"));
    // The dialog reads everything through its updater property, and one check and one server serve
    // every case in turn.
    dialog->setProperty("updater", QVariant::fromValue<QObject *>(&check));
    dialog->show();

    struct Case { const char *name; QByteArray body; const char *title; bool pageButton; const char *dismiss; };
    const Case cases[] = {
        {"newer", appcast("<item><up:version>2.4</up:version><link>https://example.com/2.4</link></item>"),
         "A new version of Tidewisp is available!", true, "Later"},
        {"newer without a page", appcast("<item><up:version>2.4</up:version></item>"),
         "A new version of Tidewisp is available!", false, "Later"},
        {"same", appcast("<item><up:version>2.3</up:version></item>"), "You're up to date!", false, "OK"},
        {"garbage", QByteArray("}{"), "Update Error!", false, "OK"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.body = c.body;
        // Each case starts a new check after the last one has settled. While it runs, the dismiss
        // button reads Cancel.
        check.checkForUpdates();
        EXPECT_EQ(textOf(dialog, "dismissButton"), QStringLiteral("Cancel"));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return check.state() != UpdateCheck::Checking; }));
        EXPECT_EQ(textOf(dialog, "updateTitle"), QString::fromUtf8(c.title));
        EXPECT_EQ(textOf(dialog, "updateMessage"), check.message());
        // The page button needs both a newer version and a page, so the newer without a page case
        // shows no button yet still offers Later.
        EXPECT_EQ(isShown(dialog, "openPageButton"), c.pageButton);
        EXPECT_EQ(textOf(dialog, "dismissButton"), QString::fromUtf8(c.dismiss));
    }
}

TEST(UpdateDialog, TheProgramShowsItWhenTheUserStartsACheck)
{
    TidewispApp app;
    ASSERT_TRUE(app.start());
    // No dialog exists until the first check asks for one.
    EXPECT_EQ(app.updateDialog(), nullptr);
    UpdateManager::shared().updater()->checkForUpdates();
    ASSERT_NE(app.updateDialog(), nullptr);
    EXPECT_TRUE(app.updateDialog()->isVisible());
    // This test binary's bundle names no feed.
    EXPECT_EQ(textOf(app.updateDialog(), "updateTitle"), QStringLiteral("Update Error!"));
    EXPECT_EQ(textOf(app.updateDialog(), "updateDetail"), QStringLiteral("No update feed is configured."));

    // Closing the dialog and checking again brings the same dialog back.
    QQuickWindow *dialog = app.updateDialog();
    // The next check brings back this same window object rather than creating another.
    dialog->close();
    UpdateManager::shared().updater()->checkForUpdates();
    EXPECT_EQ(app.updateDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
}

TEST(QmlSingletons, SettingsReachTheLoginItemVersionAndUpdater)
{
    QQmlEngine engine;
    Tidewisp::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Tidewisp.Engine\nQtObject {\n"
                      "  property bool login: AppDelegate.isLoginItemEnabled()\n"
                      "  property string version: AppVersion.current + \" (\" + AppVersion.buildNumber + \")\"\n"
                      "  property bool hasUpdater: UpdateManager.updater !== null\n"
                      "  property bool idle: UpdateManager.updater.state === UpdateCheck.Idle || UpdateManager.updater.state === UpdateCheck.Failed\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    EXPECT_FALSE(object->property("login").toBool()); // the test binary is not installed
    // These match the fallbacks AppVersion gives when a bundle lists no version strings.
    EXPECT_EQ(object->property("version").toString(), QStringLiteral("1.0.0 (1)"));
    EXPECT_TRUE(object->property("hasUpdater").toBool());
    // Failed is accepted as well as Idle because the shared updater may already hold a failed
    // check from an earlier test in this process, such as the no-feed check above.
    EXPECT_TRUE(object->property("idle").toBool());
}
