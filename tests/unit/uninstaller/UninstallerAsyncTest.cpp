/*
 * Checks that the asynchronous uninstaller searches do their work on the dispatch pool and hand
 * results back on the main thread, and that no result reaches a callback whose owner object has
 * already been destroyed. RecordingService wraps the real searches only to note which thread ran
 * each one.
 */
#include "Platform/Dispatch.h"
#include "UninstallerFixture.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace UninstallerTest;

namespace {

// Remembers the thread each search ran on.
class RecordingService : public AppUninstallerService
{
public:
    using AppUninstallerService::AppUninstallerService;
    // Notes the calling thread, then defers to the real search, so results match the synchronous
    // service.
    QList<InstalledApp> getInstalledApps() const override
    {
        appsThread = QThread::currentThread();
        return AppUninstallerService::getInstalledApps();
    }
    QList<AppFileItem> findRelatedFilesDetailed(const InstalledApp &app) const override
    {
        filesThread = QThread::currentThread();
        return AppUninstallerService::findRelatedFilesDetailed(app);
    }
    // Atomic because a pool thread writes these while the test reads them on the main thread;
    // nullptr means that search never ran.
    mutable std::atomic<QThread *> appsThread{nullptr};
    mutable std::atomic<QThread *> filesThread{nullptr};
};

} // namespace

TEST(UninstallerAsync, SearchesRunOnThePoolAndComeBackOnTheMainThread)
{
    Machine m;
    m.file(QStringLiteral("Applications/Editor.app/Contents/MacOS/Editor"), 100);
    m.file(QStringLiteral("home/.cache/Editor/blob"), 50);
    auto service = std::make_shared<RecordingService>(m.environment());
    QObject owner;
    std::optional<QList<InstalledApp>> apps;
    std::optional<QList<AppFileItem>> files;
    QThread *appsDelivered = nullptr;
    QThread *filesDelivered = nullptr;
    AppUninstallerService::getInstalledAppsAsync(service, &owner, [&](QList<InstalledApp> list) {
        appsDelivered = QThread::currentThread();
        apps = std::move(list);
    });
    // The callback arrives later, so the test waits for it before touching apps.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return apps.has_value(); }));
    ASSERT_EQ(apps->size(), 1);
    AppUninstallerService::findRelatedFilesDetailedAsync(service, &owner, apps->first(), [&](QList<AppFileItem> list) {
        filesDelivered = QThread::currentThread();
        files = std::move(list);
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return files.has_value(); }));
    ASSERT_EQ(files->size(), 1);
    // Only the cache folder under home is reported; the bundle itself is not listed.
    EXPECT_EQ(files->first().path, m.home() + QStringLiteral("/.cache/Editor"));

    QThread *main = QThread::currentThread();
    EXPECT_EQ(appsDelivered, main);
    EXPECT_EQ(filesDelivered, main);
    // Both a non-main and a non-null thread are required, proving the search really ran on the
    // pool.
    EXPECT_NE(service->appsThread.load(), main);
    EXPECT_NE(service->appsThread.load(), nullptr);
    EXPECT_NE(service->filesThread.load(), main);
    EXPECT_NE(service->filesThread.load(), nullptr);
}

TEST(UninstallerAsync, NothingArrivesForAnOwnerThatIsGone)
{
    Machine m;
    m.file(QStringLiteral("Applications/Editor.app/x"), 10);
    auto service = std::make_shared<RecordingService>(m.environment());
    bool delivered = false;
    {
        // The owner dies at the end of this block, before the search can finish and post back.
        QObject owner;
        AppUninstallerService::getInstalledAppsAsync(service, &owner, [&](QList<InstalledApp>) { delivered = true; });
    }
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(10000));
    // The search itself did run, so a missing delivery comes from the vanished owner, not from
    // skipped work.
    ASSERT_NE(service->appsThread.load(), nullptr);
    // The hand-off posted before the pool went idle; run it out.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}
