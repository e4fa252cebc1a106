/*
 * Tests AppUninstallerViewModel's refresh and removal. A refresh first publishes the discovered
 * list, then publishes it again once for each app whose full size has been measured in the
 * background; a later refresh or removal makes an older pass stop, and that pass never overwrites
 * the newer list. ScriptedService stands in for the engine: it records what it measured and
 * uninstalled, and it can hold the measuring of one named app until the test opens a gate, so
 * tests can interleave passes. The view model is given the service and a work runner; a test can
 * pass a runner that parks the work and runs it later. Before checking, tests wait with
 * TestSupport::waitUntil and drainWork.
 */
#include "Platform/Dispatch.h"
#include "Platform/Log.h"
#include "UninstallerFixture.h"
#include "Pages/Apps/AppUninstallerViewModel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace UninstallerTest;

namespace {

// Sizes of a list, in order.
QList<qint64> sizes(const QList<InstalledApp> &apps)
{
    QList<qint64> out;
    for (const InstalledApp &app : apps)
        out.append(app.size);
    return out;
}

// Ids in order; equal lists mean the same records were kept, only with sizes changed.
QList<QUuid> ids(const QList<InstalledApp> &apps)
{
    QList<QUuid> out;
    for (const InstalledApp &app : apps)
        out.append(app.id);
    return out;
}

// A scripted engine: each reading of the installed applications gives new
// records of the apps still "installed"; measuring an app named in `gated`
// waits until the test opens the gate.
class ScriptedService : public AppUninstallerService
{
public:
    struct App
    {
        QString name;
        qint64 size;
        std::optional<QString> identifier;
    };

    explicit ScriptedService(QList<App> installed) : m_installed(std::move(installed)) {}

    // Every call builds new InstalledApp records, so a list read again after a removal carries new
    // ids.
    QList<InstalledApp> getInstalledApps() const override
    {
        std::lock_guard lock(m_mutex);
        QList<InstalledApp> apps;
        for (const App &app : m_installed)
            apps.append(InstalledApp(app.name, QStringLiteral("/Applications/") + app.name + QStringLiteral(".app"), app.size,
                                     std::nullopt, app.identifier));
        return apps;
    }
    // The name is recorded before any gating. The gated app blocks until open(), and the result is
    // size + 1000, so a measured total can be told from a bundle size: 300 becomes 1300.
    qint64 totalAppSize(const InstalledApp &app) const override
    {
        std::unique_lock lock(m_mutex);
        m_measured.append(app.name);
        if (app.name == m_gated) {
            m_waiting = true;
            m_wake.wait(lock, [this] { return m_open; });
        }
        return app.size + 1000;
    }
    QList<AppFileItem> findRelatedFilesDetailed(const InstalledApp &) const override { return {}; }
    // The failing app returns an error and stays installed. Any other app has every entry of that
    // name removed, so both copies of a duplicate go at once.
    std::optional<RemovalError> uninstallApp(const InstalledApp &app, const QList<AppFileItem> &) const override
    {
        std::lock_guard lock(m_mutex);
        m_uninstalled.append(app.name);
        if (app.name == failing)
            return RemovalError{QStringLiteral("Tidewisp"), 1, QStringLiteral("Failed to delete: boom")};
        m_installed.erase(std::remove_if(m_installed.begin(), m_installed.end(), [&](const App &a) { return a.name == app.name; }),
                          m_installed.end());
        return std::nullopt;
    }
    // Unsafe items count as zero bytes, so deleting only an unsafe item reports Zero KB.
    qint64 deleteFiles(const QList<AppFileItem> &items) const override
    {
        qint64 total = 0;
        for (const AppFileItem &item : items)
            total += item.safetyLevel == SafetyLevel::Unsafe ? 0 : item.size;
        return total;
    }

    bool waiting() const
    {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    void setGated(const QString &name)
    {
        std::lock_guard lock(m_mutex);
        m_gated = name;
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_wake.notify_all();
    }
    QStringList measured() const
    {
        std::lock_guard lock(m_mutex);
        return m_measured;
    }
    QStringList uninstalled() const
    {
        std::lock_guard lock(m_mutex);
        return m_uninstalled;
    }

    QString failing; // set before any work starts

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    mutable QList<App> m_installed;
    mutable QStringList m_measured;
    mutable QStringList m_uninstalled;
    QString m_gated;
    // Stays true once the gated measurement has started, even after the gate opens.
    mutable bool m_waiting = false;
    bool m_open = false;
};

// Bundle sizes 300, 200 and 100, which measure as 1300, 1200 and 1100; Small has no identifier.
QList<ScriptedService::App> threeApps()
{
    return {{QStringLiteral("Big"), 300, QStringLiteral("com.example.big")},
            {QStringLiteral("Mid"), 200, QStringLiteral("com.example.mid")},
            {QStringLiteral("Small"), 100, std::nullopt}};
}

} // namespace

TEST(AppUninstallerViewModel, ARefreshPublishesTheListThenOneSizedListPerApp)
{
    Machine m;
    m.file(QStringLiteral("Applications/Alpha.app/Contents/MacOS/Alpha"), 3000);
    m.file(QStringLiteral("Applications/Beta.app/Contents/MacOS/Beta"), 2000);
    m.file(QStringLiteral("home/Applications/Gamma.app/Contents/MacOS/Gamma"), 1000);
    // Files in home named after the apps; the totals are expected to exceed the bundle sizes,
    // which shows the service counts such files.
    m.file(QStringLiteral("home/.cache/Alpha/blob"), 500);
    m.file(QStringLiteral("home/.config/Gamma.conf"), 70);
    m.file(QStringLiteral("home/Library/Logs/Beta.log"), 9);
    auto service = std::make_shared<const AppUninstallerService>(m.environment());
    AppUninstallerViewModel vm({service, {}});

    QStringList events;
    QList<QList<InstalledApp>> published;
    QObject::connect(&vm, &AppUninstallerViewModel::appsChanged, [&] {
        events << QStringLiteral("apps");
        published.append(vm.apps());
    });
    QObject::connect(&vm, &AppUninstallerViewModel::isLoadingChanged,
                     [&] { events << (vm.isLoading() ? QStringLiteral("loading") : QStringLiteral("loaded")); });

    vm.refreshApps();
    EXPECT_TRUE(vm.isLoading());
    // Four publications: the discovered list and one for each of the three apps as it is measured.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return published.size() == 4; }));
    drainWork();
    ASSERT_EQ(published.size(), 4);
    // Loading ends as soon as the discovered list is out, before any size arrives.
    EXPECT_EQ(events, (QStringList{"loading", "apps", "loaded", "apps", "apps", "apps"}));

    const QList<InstalledApp> &discovered = published[0];
    ASSERT_EQ(discovered.size(), 3);
    QList<qint64> totals;
    for (const InstalledApp &app : discovered)
        totals.append(service->totalAppSize(app));
    // The first list carries bundle sizes only.
    EXPECT_EQ(sizes(discovered), (QList<qint64>{service->calculateDirSize(discovered[0].path),
                                                service->calculateDirSize(discovered[1].path),
                                                service->calculateDirSize(discovered[2].path)}));
    // After i measurements the first i entries carry totals and the rest carry bundle sizes; for
    // example, published[2] has totals for Alpha and Beta and the bundle size for Gamma.
    for (int i = 1; i <= 3; ++i) {
        QList<qint64> expected = sizes(discovered);
        for (int j = 0; j < i; ++j)
            expected[j] = totals[j];
        EXPECT_EQ(sizes(published[i]), expected) << i;
        // Same records, same order: selections keyed by id stay valid.
        EXPECT_EQ(ids(published[i]), ids(discovered)) << i;
    }
    EXPECT_GT(totals[0], sizes(discovered)[0]);
    EXPECT_EQ(vm.apps()[0].name, QStringLiteral("Alpha"));
}

TEST(AppUninstallerViewModel, AnOlderPassNeverOverwritesARemovalOrANewerRefresh)
{
    auto service = std::make_shared<ScriptedService>(threeApps());
    service->setGated(QStringLiteral("Mid"));
    AppUninstallerViewModel vm({service, {}});

    vm.refreshApps();
    // Big has been measured (300 + 1000) and the pass is blocked on Mid.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return service->waiting() && !vm.isLoading() && vm.apps().size() == 3 &&
                                                    vm.apps()[0].size == 1300; }));
    const InstalledApp big = vm.apps()[0];

    // Removes Big while the first pass is still held on Mid.
    vm.removeSelected({big}, {});
    EXPECT_TRUE(vm.isRemoving());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !vm.isRemoving(); }));
    const QList<InstalledApp> afterRemoval = vm.apps();
    ASSERT_EQ(afterRemoval.size(), 2);
    // The list after removal is read again from the service, so it shows bundle sizes, not the
    // 1300 measured earlier.
    EXPECT_EQ(sizes(afterRemoval), (QList<qint64>{200, 100}));

    // Releasing the stale pass lets Mid's measurement finish; its result must not reach the list.
    service->open();
    drainWork();
    EXPECT_EQ(ids(vm.apps()), ids(afterRemoval));
    EXPECT_EQ(sizes(vm.apps()), (QList<qint64>{200, 100}));
    // The stale pass stopped instead of measuring on for nothing.
    EXPECT_EQ(service->measured(), (QStringList{"Big", "Mid"}));
}

TEST(AppUninstallerViewModel, ASecondRefreshSupersedesTheFirstsPass)
{
    auto service = std::make_shared<ScriptedService>(threeApps());
    service->setGated(QStringLiteral("Mid"));
    AppUninstallerViewModel vm({service, {}});
    vm.refreshApps();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return service->waiting(); }));
    // The first pass stays blocked, because its wait ends only on open().
    service->setGated(QString()); // the second refresh's pass runs freely
    vm.refreshApps();
    EXPECT_TRUE(vm.isLoading());
    // 1100 means Small has been measured by the second pass.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !vm.apps().isEmpty() && vm.apps().last().size == 1100; }));
    const QList<InstalledApp> second = vm.apps();
    EXPECT_EQ(sizes(second), (QList<qint64>{1300, 1200, 1100}));
    EXPECT_FALSE(vm.isLoading());

    // The first pass now finishes, and the second pass's list must be left as it is.
    service->open();
    drainWork();
    EXPECT_EQ(ids(vm.apps()), ids(second));
    EXPECT_EQ(sizes(vm.apps()), sizes(second));
}

TEST(AppUninstallerViewModel, DestroyedMidPassOrBeforeItsRemovalStarts)
{
    auto service = std::make_shared<ScriptedService>(threeApps());
    service->setGated(QStringLiteral("Mid"));
    std::function<void()> parkedRemoval;
    {
        // The runner parks the removal instead of running it, so the view model can be destroyed
        // before the removal starts.
        auto *vm = new AppUninstallerViewModel({service, [&](std::function<void()> work) { parkedRemoval = std::move(work); }});
        vm->refreshApps();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return service->waiting(); }));
        vm->removeSelected({InstalledApp(QStringLiteral("Big"), QStringLiteral("/Applications/Big.app"), 300, std::nullopt,
                                         QStringLiteral("com.example.big"))},
                           {});
        delete vm;
    }
    service->open();
    ASSERT_TRUE(parkedRemoval);
    // The parked removal runs after the view model is gone and must uninstall nothing.
    parkedRemoval();
    drainWork();
    EXPECT_TRUE(service->uninstalled().isEmpty());
    // The blocked pass stopped after Mid and never measured Small.
    EXPECT_EQ(service->measured(), (QStringList{"Big", "Mid"}));
}

TEST(AppUninstallerViewModel, RemovalLogsAndItsFailureText)
{
    Log::TestSink sink;
    auto service = std::make_shared<ScriptedService>(QList<ScriptedService::App>{
        {QStringLiteral("Big"), 300, QStringLiteral("com.example.big")},
        {QStringLiteral("Big"), 250, QStringLiteral("com.example.big")}, // a second copy in another root
        {QStringLiteral("Mid"), 200, QStringLiteral("com.example.mid")},
        {QStringLiteral("Plain"), 150, std::nullopt},
        {QStringLiteral("Small"), 100, std::nullopt}});
    // Set before the refresh, as uninstallApp reads it without the lock.
    service->failing = QStringLiteral("Mid");
    AppUninstallerViewModel vm({service, {}});
    vm.refreshApps();
    // All five apps measured, so the list is in total-size order: Big, Big, Mid, Plain, Small.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return service->measured().size() == 5; }));
    drainWork();
    const QList<InstalledApp> before = vm.apps();

    const AppFileItem keep(QStringLiteral("group.small"), QStringLiteral("/x/group.small"), 4096, AppFileType::GroupContainer,
                           SafetyLevel::Unsafe);
    const AppFileItem cache(QStringLiteral("small.cache"), QStringLiteral("/x/small.cache"), 1500000, AppFileType::Cache,
                            SafetyLevel::Safe);
    // Each selection names an app, the ids chosen and its items. Choosing only the unsafe
    // container deletes 0 bytes, the 1,500,000-byte cache shows as 1.5 MB, and an id that matches
    // no item logs nothing for Plain.
    AppUninstallerViewModel::FileSelection unsafeOnly{before[4], {keep.id}, {keep, cache}};
    AppUninstallerViewModel::FileSelection chosen{before[4], {cache.id}, {keep, cache}};
    AppUninstallerViewModel::FileSelection noneMatch{before[3], {QUuid::createUuid()}, {cache}};

    // Only one copy of Big is asked for; the logs show apps handled in the order given, then the
    // file selections in theirs.
    vm.removeSelected({before[0], before[2], before[3]}, {unsafeOnly, noneMatch, chosen});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !vm.isRemoving(); }));

    QStringList messages;
    for (const Log::Record &record : sink.records()) {
        EXPECT_EQ(record.category, QStringLiteral("app-uninstaller"));
        EXPECT_EQ(record.subsystem, QStringLiteral("com.quenthalory.tidewisp"));
        // Priority 6 marks the successes and 3 the failure in the expected lines.
        messages << QString::number(record.priority) + QLatin1Char(' ') + record.message;
    }
    EXPECT_EQ(messages, (QStringList{"6 Uninstalled Big", "3 Uninstall Mid failed: Failed to delete: boom",
                                     "6 Uninstalled Plain", "6 Deleted Zero KB from Small",
                                     "6 Deleted 1.5 MB from Small"}));
    // Both copies of Big and the failed Mid leave the list; Plain, which has
    // no identifier, has gone from the disk; sizes are bundle sizes again.
    ASSERT_EQ(vm.apps().size(), 1);
    EXPECT_EQ(vm.apps()[0].name, QStringLiteral("Small"));
    // A bundle size again, not the measured 1100.
    EXPECT_EQ(vm.apps()[0].size, 100);
    EXPECT_EQ(vm.errorMessage(), std::optional<QString>(AppUninstallerViewModel::failureText));

    // The text stays through a later removal, an empty one: it logs nothing
    // and republishes a fresh list, where the app that failed shows again.
    sink.clear();
    const QUuid oldId = vm.apps()[0].id;
    // An empty removal still finishes and publishes a fresh list.
    vm.removeSelected({}, {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !vm.isRemoving(); }));
    EXPECT_TRUE(sink.records().isEmpty());
    ASSERT_EQ(vm.apps().size(), 2);
    EXPECT_EQ(vm.apps()[0].name, QStringLiteral("Mid"));
    // A new id shows that Small's record was read again, not kept.
    EXPECT_NE(vm.apps()[1].id, oldId);
    EXPECT_TRUE(vm.hasErrorMessage());
    vm.clearErrorMessage();
    EXPECT_FALSE(vm.hasErrorMessage());
}

TEST(AppUninstallerViewModel, IsRemovingHoldsUntilTheLastOfOverlappingRequestsEnds)
{
    auto service = std::make_shared<ScriptedService>(threeApps());
    QList<std::function<void()>> parked;
    // The runner parks both removals, so the test decides when each one runs.
    AppUninstallerViewModel vm({service, [&](std::function<void()> work) { parked.append(std::move(work)); }});
    vm.removeSelected({}, {});
    vm.removeSelected({}, {});
    ASSERT_EQ(parked.size(), 2);
    parked[0]();
    // The first removal has published, yet the second is still outstanding, so removing stays
    // true.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return vm.apps().size() == 3; }));
    EXPECT_TRUE(vm.isRemoving());
    parked[1]();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !vm.isRemoving(); }));
}
