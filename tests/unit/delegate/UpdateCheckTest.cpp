/*
 * Runs UpdateCheck against a local FeedServer, where each case sets the body, status and redirect
 * target, and reads back the state, newest version, page and message it settles on. Every
 * checkForUpdates call asks for the dialog through presentationRequested, and settle then waits
 * until the state leaves Checking. Feeds that are missing, blank or not https fail before any
 * request is sent. A silent loopback server holds a check in Checking, so that a repeated request
 * and a cancel can be observed.
 */
#include "FeedServer.h"
#include "Platform/UpdateCheck.h"
#include "TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Gives false if the check is still Checking after twenty seconds, so callers assert on it before
// reading any result.
bool settle(UpdateCheck &check)
{
    return TestSupport::waitUntil([&] { return check.state() != UpdateCheck::Checking; }, std::chrono::seconds(20));
}

} // namespace

TEST(UpdateCheck, ComparesTheNewestListedVersionWithTheRunningOne)
{
    // The running version is always 2.3. An empty page means no download page is offered, and an
    // empty latest means the check failed.
    struct Case {
        const char *name;
        QByteArray body;
        UpdateCheck::State state;
        QString latest;
        QString page;
        QString message;
    };
    // The first feed lists 2.3.5, 2.10 and 2.9. Compared by number, 2.10 is the newest although it
    // comes second, so its enclosure url becomes the page.
    const Case cases[] = {
        {"newer, not first in the feed",
         appcast("<item><title>2.3.5</title><up:version>235</up:version><up:shortVersionString>2.3.5</up:shortVersionString>"
                 "<link>https://example.com/tidewisp/2.3.5</link></item>"
                 "<item><title>2.10</title><enclosure url=\"https://example.com/dl/2.10.tar.gz\" up:version=\"250\" "
                 "up:shortVersionString=\"2.10\"/></item>"
                 "<item><up:version>2.9</up:version><link>javascript:alert(1)</link></item>"),
         UpdateCheck::UpdateAvailable, "2.10", "https://example.com/dl/2.10.tar.gz",
         "Tidewisp 2.10 is now available — you have 2.3."},
        {"same version",
         appcast("<item><up:shortVersionString>2.3.0</up:shortVersionString><link>https://example.com/2.3</link></item>"),
         UpdateCheck::UpToDate, "2.3.0", "", "Tidewisp 2.3 is currently the newest version available."},
        {"a page that is not https is not offered",
         appcast("<item><up:version>3.0</up:version><link>file:///etc/passwd</link></item>"),
         UpdateCheck::UpdateAvailable, "3.0", "", "Tidewisp 3.0 is now available — you have 2.3."},
        {"garbage", QByteArray("\x89PNG\r\n<<<not a feed"), UpdateCheck::Failed, "", "", "Tidewisp could not check for updates."},
        {"html", QByteArray("<html><body>moved</body></html>"), UpdateCheck::Failed, "", "", "Tidewisp could not check for updates."},
        {"no version", appcast("<item><title>soon</title></item>"), UpdateCheck::Failed, "", "", "Tidewisp could not check for updates."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh server, so a request count of 1 means each check sends exactly
        // one request.
        FeedServer server;
        server.body = c.body;
        UpdateCheck check(server.url(), QStringLiteral("2.3"));
        QSignalSpy shown(&check, &UpdateCheck::presentationRequested);
        check.checkForUpdates();
        // The dialog is asked for once, at the call, before any reply has arrived.
        EXPECT_EQ(shown.count(), 1);
        ASSERT_TRUE(settle(check));
        EXPECT_EQ(server.requests, 1);
        EXPECT_EQ(check.state(), c.state);
        EXPECT_EQ(check.latestVersion(), c.latest);
        EXPECT_EQ(check.downloadPage().toString(), c.page);
        EXPECT_EQ(check.message(), c.message);
        // Only failures must carry a non-empty detail.
        if (c.state == UpdateCheck::Failed) {
            EXPECT_FALSE(check.detail().isEmpty());
        }
    }
}

TEST(UpdateCheck, FailsWithoutAFeedOrOverAnInsecureOne)
{
    FeedServer server;
    server.body = appcast("<item><up:version>9.0</up:version></item>");

    // None of these feeds reaches the server above; only the redirect and 404 checks below use it.
    struct Case { const char *name; QString feed; QString detail; };
    const Case cases[] = {
        {"no feed", QString(), "No update feed is configured."},
        {"blank feed", QStringLiteral("  "), "No update feed is configured."},
        {"plain http elsewhere", QStringLiteral("http://updates.example/appcast.xml"), "The update feed does not use a secure (https) address."},
        {"file", QStringLiteral("file:///tmp/appcast.xml"), "The update feed does not use a secure (https) address."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateCheck check(c.feed, QStringLiteral("2.3"));
        QSignalSpy shown(&check, &UpdateCheck::presentationRequested);
        check.checkForUpdates();
        // Decided at once, before any network traffic.
        EXPECT_EQ(check.state(), UpdateCheck::Failed);
        EXPECT_EQ(check.detail(), c.detail);
        EXPECT_EQ(check.title(), QStringLiteral("Update Error!"));
        EXPECT_EQ(shown.count(), 1);
    }

    // A redirect from the loopback feed to plain http elsewhere is not followed.
    server.status = "302 Found";
    // The loopback feed itself is plain http and is accepted. Only the redirect target is judged,
    // and it fails with the same detail as an http feed given directly.
    server.location = "http://updates.example/appcast.xml";
    UpdateCheck redirected(server.url(), QStringLiteral("2.3"));
    redirected.checkForUpdates();
    ASSERT_TRUE(settle(redirected));
    EXPECT_EQ(redirected.state(), UpdateCheck::Failed);
    EXPECT_EQ(redirected.detail(), QStringLiteral("The update feed does not use a secure (https) address."));

    // The same server now answers 404 with no redirect; the test asks only for some detail.
    server.status = "404 Not Found";
    server.location.clear();
    UpdateCheck missing(server.url(), QStringLiteral("2.3"));
    missing.checkForUpdates();
    ASSERT_TRUE(settle(missing));
    EXPECT_EQ(missing.state(), UpdateCheck::Failed);
    EXPECT_FALSE(missing.detail().isEmpty());
}

TEST(UpdateCheck, ASecondRequestWhileCheckingOnlyShowsTheDialogAndCancelStops)
{
    // A server that takes the connection and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // A plain http loopback feed is accepted, so a request is really sent and then left
    // unanswered.
    UpdateCheck check(QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(silent.serverPort()), QStringLiteral("2.3"));
    QSignalSpy shown(&check, &UpdateCheck::presentationRequested);
    check.checkForUpdates();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return silent.hasPendingConnections(); }));
    QTcpSocket *peer = silent.nextPendingConnection();
    // Calling again while Checking asks for the dialog a second time but starts no new check.
    check.checkForUpdates();
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(check.state(), UpdateCheck::Checking);
    // cancel returns to Idle at once, without waiting on the network.
    check.cancel();
    EXPECT_EQ(check.state(), UpdateCheck::Idle);
    // The cancelled request lets go of its connection, and whatever it still
    // had to say has been delivered: the state stays.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    // Once posted events are delivered, any late signal from the cancelled request has had its
    // chance to change the state.
    ASSERT_TRUE(TestSupport::mainPostsDelivered());
    EXPECT_EQ(check.state(), UpdateCheck::Idle);
}
