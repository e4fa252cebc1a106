#include "MenuBarFixture.h"
#include "TidewispApp.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

// The panel inside the app: its window, how it opens without a tray host,
// and the power button's way out through the app's own termination rule.
class TrayPanelApp : public MenuBarFixture
{
protected:
    void SetUp() override
    {
        // The defaults the app's delegate and the panel share by default.
        m_config = std::make_unique<TestSupport::EnvGuard>("XDG_CONFIG_HOME", tree.mkdir(QStringLiteral("config")).toUtf8());
        MenuBarFixture::SetUp();
        // This fixture's own delegate would otherwise be the process's.
        delegate.reset();
        app = std::make_unique<TidewispApp>();
        app->delegate()->setTerminator([this] { ++terminations; });
        ASSERT_TRUE(app->start());
        view = app->trayPanel()->findChild<QQuickItem *>(QStringLiteral("MenuBarPopoverView"));
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override
    {
        app.reset();
        MenuBarFixture::TearDown();
    }

    MenuBarViewModel *panelModel() const { return view->property("viewModel").value<MenuBarViewModel *>(); }

    std::unique_ptr<TidewispApp> app;
    QQuickItem *view = nullptr;

private:
    std::unique_ptr<TestSupport::EnvGuard> m_config;
};

TEST_F(TrayPanelApp, OpensWithoutATrayHostAtTheTopRightAsWideAsItsContentAndHidesOnFocusLoss)
{
    // The panel's figures come from the fake machine, not this one.
    view->setProperty("viewModel", QVariant::fromValue(model.get()));
    QQuickWindow *panel = app->trayPanel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(model->onScreen());

    app->toggleTrayPanel();
    ASSERT_TRUE(panel->isVisible());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->onScreen(); }));
    EXPECT_EQ(panel->width(), 350);
    EXPECT_GT(panel->height(), 300);
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panel->x() + panel->width(), avail.x() + avail.width() - 8);
    EXPECT_EQ(panel->y(), avail.y() + 4);

    // Another window taking the focus sends the panel away.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel->isActive(); }));
    app->mainWindow()->requestActivate();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !panel->isVisible() && !model->onScreen(); }));
    EXPECT_FALSE(model->ramViewModel()->hasMonitorTimer());
}

TEST_F(TrayPanelApp, PowerEndsTheProcessAndLeavesForceQuitFalse)
{
    MenuBarViewModel *own = panelModel();
    ASSERT_NE(own, nullptr);
    QObject *power = app->trayPanel()->findChild<QObject *>(QStringLiteral("quitButton"));
    ASSERT_NE(power, nullptr);
    QMetaObject::invokeMethod(power, "clicked");
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(app->delegate()->terminationGranted());
    EXPECT_EQ(Defaults::standard().boolValue(QStringLiteral("forceQuit")), false);
    // It never came on screen, so it never sampled memory.
    EXPECT_EQ(own->ramViewModel(), nullptr);
}
