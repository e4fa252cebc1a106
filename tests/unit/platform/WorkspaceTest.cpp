/*
 * Tests how Workspace reveals a file, through an injected Environment whose showItems stands in
 * for the file manager's ShowItems call and reports through a done callback, and whose openUrl
 * stands in for opening a URL. An absolute path is expected to become an encoded file URL handed
 * to showItems, and the file's folder is opened only when done reports false. The last test uses
 * the real session-bus call against a FakeFileManager exported on a connection of its own.
 */
#include "Platform/Workspace.h"
#include "TestSupport.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A file manager on the test's private session bus (dbus-run-session), on a
// connection of its own so calls travel through the bus like real ones.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    FakeFileManager()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-file-manager")))
    {
        // Registration counts as done only if both the object and the service name were accepted;
        // the test asserts this before relying on the fake.
        m_registered = m_bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                                            QDBusConnection::ExportAllSlots)
            && m_bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    // Unregistering on destruction leaves the bus with no file manager for the second half of the
    // bus test.
    ~FakeFileManager() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
    }

    bool registered() const { return m_registered; }
    QList<QStringList> shown;
    QStringList startupIds;

public slots:
    // Exported by ExportAllSlots on registration; records each call's URIs and startup id for the
    // test to compare.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shown.append(uris);
        startupIds.append(startupId);
    }

private:
    QDBusConnection m_bus;
    bool m_registered = false;
};

struct Calls
{
    QStringList shown;
    QList<QUrl> opened;
};

Workspace workspace(Calls &calls, bool fileManagerAnswers)
{
    Workspace::Environment env;
    // Both lambdas capture calls by reference, so the Calls must outlive the Workspace; done is
    // called before showItems returns, with a fixed answer.
    env.showItems = [&calls, fileManagerAnswers](const QString &uri, std::function<void(bool)> done) {
        calls.shown.append(uri);
        done(fileManagerAnswers);
    };
    env.openUrl = [&calls](const QUrl &url) {
        calls.opened.append(url);
        return true;
    };
    return Workspace(env);
}

} // namespace

TEST(Workspace, RevealAsksTheFileManagerAndOpensTheFolderOnlyWhenNoneAnswers)
{
    Calls answered;
    workspace(answered, true).selectFile(QStringLiteral("/home/u/Movies/Holiday 2024 #1.mov"));
    // Spaces become %20 and "#" becomes %23 in the URL handed to the file manager.
    EXPECT_EQ(answered.shown, QStringList{QStringLiteral("file:///home/u/Movies/Holiday%202024%20%231.mov")});
    EXPECT_TRUE(answered.opened.isEmpty());

    Calls unanswered;
    workspace(unanswered, false).selectFile(QStringLiteral("/home/u/Movies/clip.mp4"));
    EXPECT_EQ(unanswered.shown.size(), 1);
    // Unanswered, the reveal opens the file's parent folder, not the file.
    EXPECT_EQ(unanswered.opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/u/Movies"))});

    Calls none;
    workspace(none, false).selectFile(QString());
    workspace(none, false).selectFile(QStringLiteral("relative/clip.mp4"));
    // An empty path and a relative path reach neither showItems nor openUrl.
    EXPECT_TRUE(none.shown.isEmpty());
    EXPECT_TRUE(none.opened.isEmpty());
}

TEST(Workspace, WithoutAnOpenerNothingIsOpenedAndTheFallbackIsSkipped)
{
    QStringList shown;
    Workspace::Environment env;
    env.showItems = [&shown](const QString &uri, std::function<void(bool)> done) {
        shown.append(uri);
        done(false);
    };
    const Workspace workspace(env);
    workspace.selectFile(QStringLiteral("/home/u/Movies/clip.mp4"));
    EXPECT_EQ(shown.size(), 1);
    // With no openUrl in the Environment, openUrl returns false.
    EXPECT_FALSE(workspace.openUrl(QUrl(QStringLiteral("https://example.org"))));
}

// The real call: the file manager on the bus receives ShowItems with the
// item's encoded URL and answers; with none on the bus the call fails, and
// the reveal opens the item's folder instead.
TEST(Workspace, ShowItemsReachesTheFileManagerOnTheSessionBusAndFailsWithoutOne)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    const QString uri = QStringLiteral("file:///home/u/.cache/Holiday%202024%20%231");
    {
        FakeFileManager fileManager;
        ASSERT_TRUE(fileManager.registered());
        std::optional<bool> answered;
        // The answer comes asynchronously, so the test waits on the optional rather than reading
        // it right away.
        Workspace::showItemsOnSessionBus(uri, [&](bool ok) { answered = ok; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return answered.has_value(); }));
        EXPECT_TRUE(*answered);
        EXPECT_EQ(fileManager.shown, QList<QStringList>{QStringList{uri}});
        // The expected startup id is an empty string.
        EXPECT_EQ(fileManager.startupIds, QStringList{QString()});
    }

    std::optional<bool> answered;
    // The fake has been destroyed by now, so no service answers and done receives false.
    Workspace::showItemsOnSessionBus(uri, [&](bool ok) { answered = ok; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered.has_value(); }));
    EXPECT_FALSE(*answered);

    QList<QUrl> opened;
    Workspace::Environment env;
    env.openUrl = [&opened](const QUrl &url) {
        opened.append(url);
        return true;
    };
    // showItems is left unset here; the test expects the reveal to go over the session bus, get no
    // answer, and open the parent folder.
    Workspace(env).selectFile(QStringLiteral("/home/u/.cache/Holiday 2024 #1"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/u/.cache"))});
}

#include "WorkspaceTest.moc"
