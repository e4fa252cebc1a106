/*
 * Exercises AppDelegate's quit and window rules with a fixture that counts terminator calls
 * instead of ending the process. decideTermination is checked first as a pure table. Then
 * terminate, quit events, Ctrl+Q and the reopen paths are driven on real windows, checking which
 * windows hide, the activation policy and the forceQuit default. Regular windows are the ones
 * hidden or shown, while Qt::Tool and Qt::Dialog windows are left as they are.
 */
#include "DelegateFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

using Reply = AppDelegate::TerminateReply;
using Inputs = AppDelegate::TerminationInputs;
using Decision = AppDelegate::TerminationDecision;

// The inputs are, in order: single-instance rule, forceQuit, installing update, installer running,
// and Ctrl+Q without a tray host. The decision's second field is set exactly where forceQuit is
// set and the single-instance rule is not, and the third is set only in the cancel row.
TEST(TerminationTable, FirstMatchingRowWins)
{
    struct Row { Inputs in; Decision out; };
    const Row rows[] = {
        // The single-instance rule ends the copy and leaves "forceQuit" alone.
        {{true, true, false, false}, {Reply::TerminateNow, false, false}},
        {{false, true, false, false}, {Reply::TerminateNow, true, false}},
        {{false, true, true, true}, {Reply::TerminateNow, true, false}},
        {{false, false, true, false}, {Reply::TerminateNow, false, false}},
        {{false, false, false, true}, {Reply::TerminateNow, false, false}},
        {{false, false, false, false}, {Reply::TerminateCancel, false, true}},
        // Ctrl+Q with no tray host ends the process; a "forceQuit" left set
        // is still reset on the way.
        {{false, false, false, false, true}, {Reply::TerminateNow, false, false}},
        {{false, true, false, false, true}, {Reply::TerminateNow, true, false}},
        {{true, false, false, false, true}, {Reply::TerminateNow, false, false}},
    };
    for (const Row &row : rows) {
        // Prints the five inputs so that a failing row can be told apart.
        SCOPED_TRACE(testing::Message() << row.in.fromSingleInstanceRule << row.in.forceQuit
                                        << row.in.isInstallingUpdate << row.in.installerRunning
                                        << row.in.quitWithoutTrayHost);
        EXPECT_EQ(AppDelegate::decideTermination(row.in), row.out);
    }
}

using Termination = DelegateFixture;

TEST_F(Termination, ForceQuitEndsTheProcessAndIsFalseAgain)
{
    auto window = makeWindow();
    defaults->setBool(QStringLiteral("forceQuit"), true);
    delegate->terminate();
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(delegate->terminationGranted());
    // The key is reset while the window stays shown, so only this one request ends the process.
    EXPECT_EQ(defaults->boolValue(QStringLiteral("forceQuit")), false);
    EXPECT_TRUE(window->isVisible());

    // The next request, with the key back to false, only hides.
    delegate->terminate();
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Termination, InstallingAnUpdateEndsTheProcess)
{
    UpdateManager manager;
    // Marking an install in progress is enough to make the reply TerminateNow, and forceQuit is
    // never written.
    manager.updaterWillInstallUpdate(manager.updater(), QStringLiteral("2.4"));
    delegate->setUpdateManager(&manager);
    EXPECT_EQ(delegate->applicationShouldTerminate(), Reply::TerminateNow);
    delegate->terminate();
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(defaults->contains(QStringLiteral("forceQuit")));
}

TEST_F(Termination, AnyOtherRequestHidesTheAppAndIsCancelled)
{
    auto main = makeWindow();
    auto panel = makeWindow(Qt::Tool);
    defaults->setBool(QStringLiteral("forceQuit"), false);
    delegate->terminate();
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(delegate->terminationGranted());
    EXPECT_FALSE(main->isVisible());
    // Only the Qt::Window window hides; the tray panel stays, the policy turns Accessory, and
    // closing the last window must not end the app.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(delegate->activationPolicy(), AppDelegate::Accessory);
    EXPECT_FALSE(delegate->applicationShouldTerminateAfterLastWindowClosed());
}

TEST_F(Termination, QuitEventsFromElsewhereGoThroughTheRule)
{
    auto main = makeWindow();
    ASSERT_EQ(delegate->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);

    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(main->isVisible());

    // QCoreApplication::quit() (QML's Qt.quit() too) inside the running loop
    // is refused the same way: the loop goes on until something else ends it.
    main->show();
    // The quit at 0 ms is refused, so exec keeps running until the exit at 300 ms; a returned 7
    // rather than 0 shows that.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(terminations, 0);

    defaults->setBool(QStringLiteral("forceQuit"), true);
    QEvent again(QEvent::Quit);
    // With forceQuit set, the same event ends the process and the key is reset.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &again);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("forceQuit")), false);
}

using WindowRules = DelegateFixture;

namespace {
// A key press as the window system delivers it: to the window first.
void press(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    // sendEvent is synchronous, so the delegate has reacted by the time press returns.
    QCoreApplication::sendEvent(window, &event);
}
} // namespace

TEST_F(WindowRules, HideAndShowActOnRegularWindowsOnly)
{
    auto main = makeWindow();
    auto panel = makeWindow(Qt::Tool);
    auto dialog = makeWindow(Qt::Dialog);
    EXPECT_FALSE(delegate->hasShownMainWindow());

    delegate->hideApp();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(delegate->activationPolicy(), AppDelegate::Accessory);
    // hideApp alone already counts as the main window having been shown.
    EXPECT_TRUE(delegate->hasShownMainWindow());

    panel->hide();
    // A reopen with no visible windows shows the hidden main window and returns the app to
    // Regular.
    EXPECT_TRUE(delegate->applicationShouldHandleReopen(false));
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(delegate->activationPolicy(), AppDelegate::Regular);
}

TEST_F(WindowRules, ASecondLaunchShowsHiddenWindowsButNeedsARegularOne)
{
    auto panel = makeWindow(Qt::Tool);
    delegate->hideApp();
    delegate->handleOpenApplication();
    // With only a tool panel there is nothing regular to show, so the policy stays Accessory.
    EXPECT_EQ(delegate->activationPolicy(), AppDelegate::Accessory);

    auto main = makeWindow();
    main->setWindowStates(Qt::WindowMinimized);
    auto other = makeWindow();
    other->hide();
    delegate->handleOpenApplication();
    EXPECT_EQ(delegate->activationPolicy(), AppDelegate::Regular);
    EXPECT_TRUE(other->isVisible());
    EXPECT_FALSE(main->windowStates() & Qt::WindowMinimized);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(WindowRules, DuplicatesAreClosedOnlyAfterTheAppWasHiddenOrShown)
{
    auto first = makeWindow();
    auto second = makeWindow();
    auto panel = makeWindow(Qt::Tool);

    // Before any hide or show, a second regular window becoming key closes nothing.
    delegate->windowDidBecomeKey(second.get());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());

    delegate->hideApp();
    delegate->showApp();
    ASSERT_TRUE(first->isVisible());
    // A non-regular window becoming active changes nothing.
    delegate->windowDidBecomeKey(panel.get());
    EXPECT_TRUE(first->isVisible());

    // The last in window-list order stays, even when the other became active.
    delegate->windowDidBecomeKey(first.get());
    // first is closed even though it became key, because second comes later in window-list order.
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(WindowRules, CtrlQHidesTheAppFromTheStartWithATrayHost)
{
    auto main = makeWindow();
    auto panel = makeWindow(Qt::Tool);
    ASSERT_EQ(delegate->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);

    press(main.get(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+Q is not the shortcut; only plain Ctrl+Q acts.
    EXPECT_TRUE(main->isVisible());

    // From the tray panel too; the panel itself stays.
    press(panel.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(delegate->activationPolicy(), AppDelegate::Accessory);
    EXPECT_EQ(terminations, 0);
}

TEST_F(WindowRules, CtrlQWithoutATrayHostEndsTheProcessAndTheHostIsAskedEachTime)
{
    auto main = makeWindow();
    ASSERT_EQ(delegate->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);
    int asked = 0;
    bool host = true;
    // Replaces the fixture's tray check that always answers true, so each call can be counted and
    // the answer changed.
    delegate->setTrayIconCheck([&] {
        ++asked;
        return host;
    });

    press(main.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(terminations, 0);

    // The host has gone since: the same keys now end the process, through
    // the termination rule, and leave "forceQuit" alone.
    main->show();
    host = false;
    press(main.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(asked, 2);
    // There is one more ask per Ctrl+Q, so the answer is not reused, and the end now goes through
    // the termination rule.
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(delegate->terminationGranted());
    EXPECT_FALSE(defaults->contains(QStringLiteral("forceQuit")));

    // The request was Ctrl+Q's alone: any other one still only hides.
    delegate->terminate();
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(main->isVisible());
    // Other requests never ask for the host.
    EXPECT_EQ(asked, 2);
}
