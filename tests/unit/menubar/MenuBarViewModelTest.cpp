/*
 * Drives MenuBarViewModel on the fixture's fake machine through appearances, refreshes, the Free
 * RAM action, page shortcuts and quit. The fixture's counters let each test assert exact numbers
 * of calls: state refreshes, memory reads, free-ups and terminations. Its manual timers decide
 * when delayed or periodic work runs.
 */
#include "MenuBarFixture.h"

#include <QVariantMap>

using MenuBarPanel = MenuBarFixture;

TEST_F(MenuBarPanel, EachAppearanceRefreshesBothOnceAndTheMonitorStaysStopped)
{
    // Nothing samples memory for a panel that has never been opened.
    EXPECT_EQ(model->ramViewModel(), nullptr);
    EXPECT_EQ(ramViewModelsMade, 0);
    // Taken as a baseline so state refreshes made before the panel opens are not counted.
    const int stateRefreshes = systemInfoCalls;

    model->setOnScreen(true);
    RamBoosterViewModel *ram = model->ramViewModel();
    ASSERT_NE(ram, nullptr);
    EXPECT_EQ(systemInfoCalls, stateRefreshes + 1);
    // The snapshot and refresh of its creation, then the appearance's refresh.
    EXPECT_EQ(memoryReads, 3);
    EXPECT_FALSE(ram->isMonitoring());
    EXPECT_FALSE(ram->hasMonitorTimer());

    model->setOnScreen(false);
    EXPECT_FALSE(ram->hasMonitorTimer());
    model->setOnScreen(true);
    EXPECT_EQ(model->ramViewModel(), ram);
    EXPECT_EQ(ramViewModelsMade, 1);
    EXPECT_EQ(systemInfoCalls, stateRefreshes + 2);
    // A second appearance reuses the same RAM view model and adds exactly one read and one state
    // refresh.
    EXPECT_EQ(memoryReads, 4);

    // The view model's own 5 s monitor never runs again.
    ramTimer->advance(60'000);
    EXPECT_EQ(memoryReads, 4);
    EXPECT_FALSE(ram->isMonitoring());

    // The refresh button: the shared state and the panel's view model.
    model->refresh();
    // The refresh adds one call on each side and still starts no monitor timer.
    EXPECT_EQ(systemInfoCalls, stateRefreshes + 3);
    EXPECT_EQ(memoryReads, 5);
    EXPECT_FALSE(ram->hasMonitorTimer());
}

TEST_F(MenuBarPanel, FiguresFollowTheSharedStateAndThePanelsOwnViewModel)
{
    model->setOnScreen(true);
    // The figures are awaited rather than read at once, since they may arrive after setOnScreen
    // returns.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return model->topApps().size() == 3 && model->loadText() == QLatin1String("24%") && model->fanText() == QLatin1String("2400");
    }));
    EXPECT_EQ(model->temperatureText(), QStringLiteral("N/A"));
    // Free 3 GiB + inactive 1 GiB in the fixture gives 4.0, and 12 of 16 GiB used gives 0.75.
    EXPECT_EQ(model->freeMemoryText(), QStringLiteral("4.0"));
    EXPECT_EQ(model->physicalMemoryText(), QStringLiteral("/ 16 GB"));
    EXPECT_EQ(model->memoryFractions(), (QList<double>{0.75, 0.25}));
    // The fixture's 851 of 1000 GB leaves 149 GB and is over 85 % used, so it warns.
    EXPECT_EQ(model->freeSpaceText(), QStringLiteral("149 GB free"));
    EXPECT_TRUE(model->freeSpaceWarns());
    EXPECT_EQ(model->uploadText(), QStringLiteral("0 B/s"));

    // The first three of five apps, in their order, with short memory texts.
    QStringList rows;
    for (const MenuBarTopApp &row : model->topApps()) {
        rows << row.name + QLatin1Char(' ') + row.memoryText;
        EXPECT_FALSE(row.id.isEmpty());
    }
    // The fixture's RSS is (5 - index) half-GiBs, so the three rows are 2.5, 2 and 1.5 GiB.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Browser 2.5G"), QStringLiteral("Editor 2G"), QStringLiteral("Shell 1.5G")}));
}

TEST_F(MenuBarPanel, FreeRamBringsTheMainWindowToTheRamPageAndFreesHalfASecondLaterAfterThePanelClosed)
{
    auto main = makeWindow(Qt::Window, false);
    auto panel = makeWindow(Qt::Tool, true);
    delegate->setActivationPolicy(AppDelegate::Accessory);
    model->setOnScreen(true);
    RamBoosterViewModel *ram = model->ramViewModel();

    model->freeRam();
    EXPECT_EQ(state->selectedPage(), AppState::RamBooster);
    EXPECT_EQ(delegate->activationPolicy(), AppDelegate::Regular);
    EXPECT_TRUE(main->isVisible());
    // The delegate's record of having shown the main window is its own.
    EXPECT_FALSE(delegate->hasShownMainWindow());

    // The panel goes away as the main window takes the focus.
    panelTimer->advance(100);
    panel->hide();
    model->setOnScreen(false);
    panelTimer->advance(399);
    EXPECT_FALSE(ram->isFreeing());
    panelTimer->advance(1);
    EXPECT_TRUE(ram->isFreeing());
    // The free-up runs off the main thread, so its end is awaited.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !ram->isFreeing(); }));
    EXPECT_EQ(freeUps, 1);
    EXPECT_EQ(ram->freedBytes(), GiB);
    // A later 10 s adds no second free-up.
    panelTimer->advance(10'000);
    EXPECT_EQ(freeUps, 1);
}

TEST_F(MenuBarPanel, ShortcutsSelectTheirPageAndShowOnlyRegularWindows)
{
    struct Case { const char *name; void (MenuBarViewModel::*action)(); AppState::Page page; };
    const Case cases[] = {
        {"Clean", &MenuBarViewModel::clean, AppState::SmartClean},
        {"the gear", &MenuBarViewModel::openSettings, AppState::Settings},
        {"Open leaves the page", &MenuBarViewModel::openApp, AppState::DiskAnalyzer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state->setSelectedPage(AppState::DiskAnalyzer);
        auto main = makeWindow(Qt::Window, false);
        auto second = makeWindow(Qt::Window, false);
        auto tool = makeWindow(Qt::Tool, false);
        auto dialog = makeWindow(Qt::Dialog, false);
        // Reset each round so the switch to Regular is observed again.
        delegate->setActivationPolicy(AppDelegate::Accessory);

        (model.get()->*c.action)();
        EXPECT_EQ(state->selectedPage(), c.page);
        EXPECT_EQ(delegate->activationPolicy(), AppDelegate::Regular);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(second->isVisible());
        // Tool and dialog windows stay hidden; only plain windows are shown.
        EXPECT_FALSE(tool->isVisible());
        EXPECT_FALSE(dialog->isVisible());
    }

    // With no regular window the policy still changes and the page is set.
    delegate->setActivationPolicy(AppDelegate::Accessory);
    model->clean();
    EXPECT_EQ(delegate->activationPolicy(), AppDelegate::Regular);
    EXPECT_EQ(state->selectedPage(), AppState::SmartClean);
}

TEST_F(MenuBarPanel, PowerEndsTheProcessThroughTheTerminationRuleAndForceQuitIsFalseAgain)
{
    struct Case { const char *name; std::optional<bool> before; };
    // Whether forceQuit is missing, false or true beforehand, quit leaves it false after one
    // termination.
    for (const Case &c : {Case{"no value", std::nullopt}, Case{"false", false}, Case{"already true", true}}) {
        SCOPED_TRACE(c.name);
        terminations = 0;
        if (c.before)
            defaults->setBool(QStringLiteral("forceQuit"), *c.before);
        else
            defaults->remove(QStringLiteral("forceQuit"));
        model->quit();
        EXPECT_EQ(terminations, 1);
        EXPECT_TRUE(delegate->terminationGranted());
        EXPECT_EQ(defaults->boolValue(QStringLiteral("forceQuit")), false);
    }
}
