#include "Platform/Desktop/TrayIconGate.h"
#include "Platform/TrayHost.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include <gtest/gtest.h>

// The tray icon's two decisions that need no desktop: whether Ctrl+Q hides or
// quits, and what a reply to the question about a host says.

using Kind = TrayIconGate::Kind;
using Quit = TrayIconGate::QuitAction;

TEST(TrayQuitTable, CtrlQHidesOnlyWhileTheIconMadeCanBeOnScreen)
{
    struct Row
    {
        Kind made;
        bool hostRegistered;
        bool trayWindowSet;
        Quit action;
    };
    const Row rows[] = {
        // No icon made: no way back to the window, whatever the desktop has.
        {Kind::None, false, false, Quit::Quit},
        {Kind::None, true, false, Quit::Quit},
        {Kind::None, false, true, Quit::Quit},
        {Kind::None, true, true, Quit::Quit},
        // A StatusNotifierItem shows only through a registered host; an
        // XEmbed tray does not show it.
        {Kind::StatusNotifierItem, true, false, Quit::Hide},
        {Kind::StatusNotifierItem, true, true, Quit::Hide},
        {Kind::StatusNotifierItem, false, false, Quit::Quit},
        {Kind::StatusNotifierItem, false, true, Quit::Quit},
        // The XEmbed icon docks only in a running XEmbed tray; a host
        // registered later does not show it.
        {Kind::XEmbed, false, true, Quit::Hide},
        {Kind::XEmbed, true, true, Quit::Hide},
        {Kind::XEmbed, false, false, Quit::Quit},
        {Kind::XEmbed, true, false, Quit::Quit},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << int(row.made) << ", host " << row.hostRegistered
                                        << ", traywindow " << row.trayWindowSet);
        EXPECT_EQ(TrayIconGate::quitAction(row.made, row.hostRegistered, row.trayWindowSet), row.action);
    }
}

TEST(TrayHostAnswer, AReplyOrItsErrorTellsHostNoHostNoWatcherOrSilence)
{
    using Answer = TrayHost::Answer;
    const QDBusMessage question = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    const auto reply = [&](const QVariant &value) {
        return question.createReply(QVariant::fromValue(QDBusVariant(value)));
    };
    const auto error = [&](const char *name) {
        return question.createErrorReply(QString::fromLatin1(name), QStringLiteral("x"));
    };
    struct Row
    {
        const char *what;
        QDBusMessage reply;
        Answer answer;
    };
    const Row rows[] = {
        {"true", reply(true), Answer::Host},
        {"false", reply(false), Answer::NoHost},
        {"a number", reply(1), Answer::NoHost},
        {"a string", reply(QStringLiteral("true")), Answer::NoHost},
        {"no value", question.createReply(), Answer::NoHost},
        {"the watcher's own error", error("org.freedesktop.DBus.Error.UnknownProperty"), Answer::NoHost},
        {"no owner", error("org.freedesktop.DBus.Error.ServiceUnknown"), Answer::NoWatcher},
        {"no owner (name)", error("org.freedesktop.DBus.Error.NameHasNoOwner"), Answer::NoWatcher},
        {"no bus", error("org.freedesktop.DBus.Error.Disconnected"), Answer::NoWatcher},
        {"no reply in time", error("org.freedesktop.DBus.Error.NoReply"), Answer::Silent},
        {"timed out", error("org.freedesktop.DBus.Error.Timeout"), Answer::Silent},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(TrayHost::answerOf(row.reply), row.answer);
    }
}
