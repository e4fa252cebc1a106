#include "AppState.h"
#include "TestSupport.h"
#include "TidewispApp.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

#include <gtest/gtest.h>

TEST(AppScenes, MainWindowHasDefaultAndMinimumSizeAndBothScenesShareTheState)
{
    TidewispApp app;
    ASSERT_TRUE(app.start());
    QQuickWindow *window = app.mainWindow();
    QQuickWindow *panel = app.trayPanel();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(panel, nullptr);

    EXPECT_EQ(window->width(), 1000);
    EXPECT_EQ(window->height(), 650);
    EXPECT_EQ(window->minimumSize(), QSize(900, 600));

    // The window manager is asked to honour the minimum; a smaller request never sticks.
    window->resize(640, 400);
    ASSERT_TRUE(TestSupport::mainPostsDelivered()); // the platform's answer to the request, if any
    EXPECT_GE(window->width(), 900);
    EXPECT_GE(window->height(), 600);

    auto *fromWindow = window->property("appState").value<QObject *>();
    auto *fromPanel = panel->property("appState").value<QObject *>();
    ASSERT_NE(fromWindow, nullptr);
    EXPECT_EQ(fromWindow, fromPanel);
    EXPECT_EQ(fromWindow, app.appState());
}
