#include "Platform/Log.h"
#include "UsageTestSupport.h"

#include <QDir>
#include <QSignalSpy>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include <gtest/gtest.h>

using namespace UsageTest;
using CounterPair = UsageData::CounterPair;

namespace {

NetworkUsageStore::CurrentBytes sample(quint64 down, quint64 up, const QString &name = QStringLiteral("en0"),
                                       unsigned kernelIndex = 0)
{
    return {{name, NetworkUsageStore::InterfaceCounters{down, up, kernelIndex}}};
}

QStringList corruptCopies(const QString &folder)
{
    // System: a link to nothing is listed too.
    return QDir(folder).entryList({QStringLiteral("network_usage.json.corrupt-*")}, QDir::Files | QDir::System);
}

} // namespace

// --- Samples ---------------------------------------------------------------

TEST(NetworkUsageStore, FirstSightStoresCountersOnlyAndLaterSamplesAddTheModularDifference)
{
    StoreFixture f;
    f.clock.set(at(2026, 5, 10, 12, 0));
    auto store = f.make();
    ASSERT_TRUE(store->isRecorder());

    store->recordSample(sample(4'294'967'000, 500));
    ASSERT_EQ(store->data().dailyRecords.size(), 1);
    EXPECT_EQ(store->data().dailyRecords[0].date, midnight(2026, 5, 10));
    EXPECT_TRUE(store->data().dailyRecords[0].downloadByInterface.isEmpty());
    EXPECT_TRUE(store->data().dailyRecords[0].uploadByInterface.isEmpty());
    EXPECT_EQ(store->data().lastCounters.value(QStringLiteral("en0")), (CounterPair{4'294'967'000, 500}));
    EXPECT_EQ(store->data().lastPollDate, UsageTime::fromDateTime(at(2026, 5, 10, 12, 0)));

    // The 32-bit counter wrapped; the upload counter did not move.
    f.clock.advance(15);
    store->recordSample(sample(1'000, 500));
    const DailyUsage &today = store->data().dailyRecords.last();
    EXPECT_EQ(today.downloadByInterface.value(QStringLiteral("en0")), 1'296u);
    EXPECT_FALSE(today.uploadByInterface.contains(QStringLiteral("en0")));

    // A jump beyond one sample's plausible traffic is capped.
    f.clock.advance(15);
    store->recordSample(sample(1'000 + 1'500'000'000, 500 + 20));
    EXPECT_EQ(store->data().dailyRecords.last().downloadByInterface.value(QStringLiteral("en0")), 1'296u + 1'000'000'000u);
    EXPECT_EQ(store->data().dailyRecords.last().uploadByInterface.value(QStringLiteral("en0")), 20u);

    // A new interface adds nothing on first sight.
    f.clock.advance(15);
    store->recordSample({{QStringLiteral("en0"), {1'500'001'000, 520}}, {QStringLiteral("wlan0"), {9'000, 9'000}}});
    EXPECT_FALSE(store->data().dailyRecords.last().downloadByInterface.contains(QStringLiteral("wlan0")));
    EXPECT_EQ(store->data().lastCounters.size(), 2);
}

TEST(NetworkUsageStore, ARecreatedInterfaceIsAFirstSightingAndAReturningOneKeepsItsCounters)
{
    // Counters that restart after a replug or a driver reload would otherwise
    // read as a 32-bit wrap worth up to 10^9 bytes per direction; an interface
    // that merely missed a reading (same kernel index) still owns its counters.
    StoreFixture f;
    f.clock.set(at(2026, 5, 10, 12, 0));
    auto store = f.make();
    const QString eth1 = QStringLiteral("eth1");
    auto step = [&](NetworkUsageStore::CurrentBytes current) {
        f.clock.advance(15);
        store->recordSample(current);
        const DailyUsage &today = store->data().dailyRecords.last();
        return std::pair{today.downloadByInterface.value(eth1), today.uploadByInterface.value(eth1)};
    };
    using Totals = std::pair<quint64, quint64>;
    step(sample(5'000'000, 70'000, eth1, 7));
    EXPECT_EQ(step(sample(5'000'100, 70'010, eth1, 7)), (Totals{100, 10}));

    // Re-created: a new kernel index.
    EXPECT_EQ(step(sample(300, 20, eth1, 8)), (Totals{100, 10}));
    EXPECT_EQ(store->data().lastCounters.value(eth1), (CounterPair{300, 20}));
    EXPECT_EQ(step(sample(400, 25, eth1, 8)), (Totals{200, 15}));

    // Absent from one reading, back with the same index: the traffic that
    // flowed meanwhile counts against the kept counters.
    EXPECT_EQ(step(sample(9, 9)), (Totals{200, 15}));
    EXPECT_EQ(store->data().lastCounters.value(eth1), (CounterPair{400, 25}));
    EXPECT_EQ(step(sample(450, 30, eth1, 8)), (Totals{250, 20}));
    EXPECT_EQ(step(sample(550, 31, eth1, 8)), (Totals{350, 21}));

    // Absent, then back re-created: a first sighting again.
    EXPECT_EQ(step(sample(9, 9)), (Totals{350, 21}));
    EXPECT_EQ(step(sample(5, 1, eth1, 9)), (Totals{350, 21}));
    EXPECT_EQ(step(sample(15, 2, eth1, 9)), (Totals{360, 22}));
}

TEST(NetworkUsageStore, NewLocalDayAppendsARecordAndTheSpanningIntervalCountsThere)
{
    StoreFixture f;
    f.clock.set(at(2026, 5, 10, 23, 59, 50));
    auto store = f.make();
    store->recordSample(sample(100, 0));
    store->recordSample(sample(150, 0));

    f.clock.set(at(2026, 5, 11, 0, 0, 5));
    store->recordSample(sample(400, 0));
    ASSERT_EQ(store->data().dailyRecords.size(), 2);
    EXPECT_EQ(store->data().dailyRecords[0].totalDownload(), 50u);
    EXPECT_EQ(store->data().dailyRecords[1].date, midnight(2026, 5, 11));
    EXPECT_EQ(store->data().dailyRecords[1].totalDownload(), 250u);

    // A clock set back appends the earlier day after the later one.
    f.clock.set(at(2026, 5, 10, 18, 0));
    store->recordSample(sample(401, 0));
    ASSERT_EQ(store->data().dailyRecords.size(), 3);
    EXPECT_EQ(store->data().dailyRecords[2].date, midnight(2026, 5, 10));
}

TEST(NetworkUsageStore, SampleAnnouncesDataLaterOnTheMainThread)
{
    StoreFixture f;
    f.clock.set(at(2026, 5, 10, 12, 0));
    auto store = f.make();
    QSignalSpy spy(store.get(), &NetworkUsageStore::dataChanged);
    store->recordSample(sample(1, 1));
    EXPECT_EQ(spy.count(), 0); // posted, not emitted while the main thread waited
    EXPECT_TRUE(TestSupport::waitUntil([&] { return spy.count() == 1; }));
}

TEST(NetworkUsageStore, UnforcedSavesAreThrottledToOnePerTenSeconds)
{
    StoreFixture f;
    f.clock.set(at(2026, 5, 10, 12, 0));
    auto store = f.make();
    EXPECT_FALSE(QFile::exists(f.file())); // nothing is written at creation

    store->recordSample(sample(1'000, 0)); // the last save lies in the distant past
    store->waitForSaves();
    const auto first = UsageData::decode(readFile(f.file()));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lastCounters.value(QStringLiteral("en0")).down, 1'000u);

    f.clock.advance(5);
    store->recordSample(sample(2'000, 0));
    store->waitForSaves();
    EXPECT_EQ(UsageData::decode(readFile(f.file()))->lastCounters.value(QStringLiteral("en0")).down, 1'000u);

    store->saveIfNeeded(true); // forced: always
    store->waitForSaves();
    EXPECT_EQ(UsageData::decode(readFile(f.file()))->lastCounters.value(QStringLiteral("en0")).down, 2'000u);

    f.clock.advance(9.9); // the forced save restarted the interval
    store->recordSample(sample(3'000, 0));
    store->waitForSaves();
    EXPECT_EQ(UsageData::decode(readFile(f.file()))->lastCounters.value(QStringLiteral("en0")).down, 2'000u);

    f.clock.advance(0.1);
    store->recordSample(sample(4'000, 0));
    store->waitForSaves();
    EXPECT_EQ(UsageData::decode(readFile(f.file()))->lastCounters.value(QStringLiteral("en0")).down, 4'000u);

}

TEST(NetworkUsageStore, ClockSetBackSavesAtOnceAndThrottlesFromTheNewTime)
{
    StoreFixture f;
    f.clock.set(at(2026, 5, 10, 12, 0));
    auto store = f.make();
    store->recordSample(sample(1'000, 0));
    auto savedDown = [&] {
        store->waitForSaves();
        return UsageData::decode(readFile(f.file()))->lastCounters.value(QStringLiteral("en0")).down;
    };
    ASSERT_EQ(savedDown(), 1'000u);

    // A day back: waiting for the clock to pass the old save would keep a day
    // of traffic in memory only.
    f.clock.advance(-86'400);
    store->recordSample(sample(2'000, 0));
    EXPECT_EQ(savedDown(), 2'000u);

    f.clock.advance(5);
    store->recordSample(sample(3'000, 0));
    EXPECT_EQ(savedDown(), 2'000u);
    f.clock.advance(5);
    store->recordSample(sample(4'000, 0));
    EXPECT_EQ(savedDown(), 4'000u);
}

// --- The file at start-up ----------------------------------------------------

TEST(NetworkUsageStore, AStoreWithoutAFileSavesTheEmptyDocument)
{
    StoreFixture f;
    f.clock.set(at(2026, 4, 1, 12, 0));
    auto store = f.make();
    store->saveIfNeeded(true); // e.g. the cap picker with tracking off
    store->waitForSaves();
    EXPECT_EQ(readFile(f.file()), UsageData().encode());
    EXPECT_EQ(QDir(f.folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("network_usage.json"), QStringLiteral("network_usage.json.lock")}));
}

TEST(NetworkUsageStore, LargestValuesReadAndWriteBackUnchanged)
{
    StoreFixture f;
    const QByteArray original = readFile(TestSupport::fixturePath(QStringLiteral("usage/max-values.json")));
    f.tree.write(QStringLiteral("data/Tidewisp/network_usage.json"), original);
    f.clock.set(at(2026, 4, 1, 12, 0));
    auto store = f.make();
    ASSERT_EQ(store->data().dailyRecords.size(), 2);
    store->saveIfNeeded(true);
    store->waitForSaves();
    EXPECT_EQ(readFile(f.file()), original);
}

TEST(NetworkUsageStore, ReadingForgetsCountersAndAnnouncedThreshold)
{
    StoreFixture f;
    f.tree.write(QStringLiteral("data/Tidewisp/network_usage.json"),
                 R"({"lastCountersDown":{"en0":7},"lastCountersUp":{"en0":9},"dataCapGB":50,"lastNotifiedPercent":100})");
    f.clock.set(at(2026, 4, 1, 12, 0));
    auto store = f.make();
    EXPECT_TRUE(store->data().lastCounters.isEmpty());
    EXPECT_EQ(store->data().lastNotifiedPercent, 0);
    EXPECT_EQ(store->data().dataCapGB, 50);

    // So the first sample only stores counters.
    store->recordSample(sample(1'000, 1'000));
    EXPECT_EQ(store->data().dailyRecords.last().totalDownload(), 0u);
}

TEST(NetworkUsageStore, UndecodableFileIsMovedAsideLoggedAndNeverOverwritten)
{
    StoreFixture f;
    const QByteArray bad = readFile(TestSupport::fixturePath(QStringLiteral("usage/bad-day.json")));
    f.tree.write(QStringLiteral("data/Tidewisp/network_usage.json"), bad);
    f.clock.set(at(2026, 4, 1, 12, 0));
    Log::TestSink sink;
    auto store = f.make();

    EXPECT_TRUE(store->data().dailyRecords.isEmpty()); // one bad day fails the whole read
    EXPECT_FALSE(store->data().dataCapGB);
    const QStringList aside = corruptCopies(f.folder);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(aside[0], QStringLiteral("network_usage.json.corrupt-20260401T100000Z"));
    EXPECT_EQ(readFile(f.folder + QLatin1Char('/') + aside[0]), bad);
    EXPECT_FALSE(QFile::exists(f.file()));

    const auto records = sink.records();
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records[0].priority, int(Log::Error));
    EXPECT_EQ(records[0].subsystem, QStringLiteral("com.quenthalory.tidewisp"));
    EXPECT_EQ(records[0].category, QStringLiteral("network-usage"));
    EXPECT_TRUE(records[0].message.contains(aside[0]));

    store->recordSample(sample(1, 1));
    store->waitForSaves();
    EXPECT_TRUE(UsageData::decode(readFile(f.file())));
    EXPECT_EQ(readFile(f.folder + QLatin1Char('/') + aside[0]), bad);

    // A second bad file in the same second gets a name of its own.
    store.reset();
    f.tree.write(QStringLiteral("data/Tidewisp/network_usage.json"), "not json");
    store = f.make();
    EXPECT_EQ(corruptCopies(f.folder).size(), 2);
}

TEST(NetworkUsageStore, BadFilesAreMovedAsideWhole)
{
    // Bytes after the JSON value (a NUL ends the parser's input early), and an
    // entry that exists but cannot be opened, are kept for the user: the next
    // save must never replace them.
    struct Case
    {
        const char *name;
        std::function<void(const QString &file)> make;
    } cases[] = {
        {"NulAndBytesAfterTheDocument",
         [](const QString &file) {
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(QByteArray("{\"dailyRecords\":[]}\0{\"dailyRecords\":[{\"date\":1}]}", 49));
         }},
        {"LinkToNothing",
         [](const QString &file) { ASSERT_TRUE(QFile::link(QStringLiteral("gone/network_usage.json"), file)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        QDir().mkpath(f.folder);
        c.make(f.file());
        const QString linkTarget = QFileInfo(f.file()).symLinkTarget();
        const QByteArray bytes = readFile(f.file());
        f.clock.set(at(2026, 4, 1, 12, 0));
        Log::TestSink sink;
        auto store = f.make();
        ASSERT_TRUE(store->isRecorder());

        const QStringList aside = corruptCopies(f.folder);
        ASSERT_EQ(aside.size(), 1);
        const QFileInfo moved(f.folder + QLatin1Char('/') + aside[0]);
        EXPECT_EQ(moved.symLinkTarget(), linkTarget);
        EXPECT_EQ(readFile(moved.filePath()), bytes);
        ASSERT_FALSE(sink.records().isEmpty());
        EXPECT_EQ(sink.records()[0].priority, int(Log::Error));

        store->recordSample(sample(1, 1));
        store->waitForSaves();
        EXPECT_TRUE(UsageData::decode(readFile(f.file())));
        EXPECT_EQ(corruptCopies(f.folder), aside);
        EXPECT_EQ(QFileInfo(moved.filePath()).symLinkTarget(), linkTarget);
        EXPECT_EQ(readFile(moved.filePath()), bytes);
    }
}

TEST(NetworkUsageStore, WhenTheBadFileCannotBeMovedNothingIsSaved)
{
    StoreFixture f;
    f.tree.write(QStringLiteral("data/Tidewisp/network_usage.json"), "{\"dailyRecords\":7}");
    f.clock.set(at(2026, 4, 1, 12, 0));
    auto options = f.options();
    options.moveAside = [](const QString &, const QString &) {
        errno = EROFS;
        return false;
    };
    Log::TestSink sink;
    NetworkUsageStore store(options);

    ASSERT_FALSE(sink.records().isEmpty());
    EXPECT_EQ(sink.records()[0].priority, int(Log::Error));
    store.recordSample(sample(1, 1));
    store.setDataCap(20);
    store.waitForSaves();
    EXPECT_EQ(readFile(f.file()), QByteArray("{\"dailyRecords\":7}"));
    EXPECT_EQ(store.data().dataCapGB, 20); // still applies in memory
}

TEST(NetworkUsageStore, OnlyTheLockHolderRecordsAndWrites)
{
    StoreFixture f;
    f.clock.set(at(2026, 4, 1, 12, 0));
    auto first = f.make();
    Log::TestSink sink;
    auto second = f.make();
    EXPECT_TRUE(first->isRecorder());
    EXPECT_FALSE(second->isRecorder());

    second->recordSample(sample(1, 1));
    EXPECT_TRUE(second->data().dailyRecords.isEmpty());
    second->setDataCap(30);
    second->waitForSaves();
    EXPECT_EQ(second->data().dataCapGB, 30);
    EXPECT_FALSE(QFile::exists(f.file()));
    bool loggedNotSaved = false;
    for (const auto &r : sink.records())
        loggedNotSaved |= r.message.contains(QStringLiteral("not saved"));
    EXPECT_TRUE(loggedNotSaved);

    first->setDataCap(40);
    first->waitForSaves();
    EXPECT_EQ(UsageData::decode(readFile(f.file()))->dataCapGB, 40);

    // The lock goes with its holder; the next copy records.
    first.reset();
    second.reset();
    auto third = f.make();
    EXPECT_TRUE(third->isRecorder());
    EXPECT_EQ(third->data().dataCapGB, 40);
}

TEST(NetworkUsageStore, AWriteInterruptedBeforeTheRenameLeavesTheOldFileWhole)
{
    StoreFixture f;
    UsageData old;
    old.dataCapGB = 10;
    f.tree.write(QStringLiteral("data/Tidewisp/network_usage.json"), old.encode());
    f.clock.set(at(2026, 4, 1, 12, 0));
    struct Seen
    {
        int calls = 0;
        QByteArray target, replacement;
    };
    auto seen = std::make_shared<Seen>();
    auto options = f.options();
    options.replaceFile = [seen](const QString &from, const QString &to) {
        ++seen->calls;
        seen->target = readFile(to);
        seen->replacement = readFile(from);
        errno = EIO; // the machine stops here
        return false;
    };
    auto store = std::make_unique<NetworkUsageStore>(options);
    store->setDataCap(20);
    store->waitForSaves();

    ASSERT_EQ(seen->calls, 1);
    EXPECT_EQ(seen->target, old.encode());
    const auto written = UsageData::decode(seen->replacement);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->dataCapGB, 20);
    EXPECT_EQ(readFile(f.file()), old.encode());
    EXPECT_EQ(QDir(f.folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("network_usage.json"), QStringLiteral("network_usage.json.lock")}));
}

TEST(NetworkUsageStore, ALockFileThatCannotBeWrittenStillLocks)
{
    // A lock needs no write access: a read-only data folder or a lock file
    // left at mode 0400 must not stop every copy from recording. (CI runs as
    // root, where modes do not deny: the opening is faked.)
    auto readOnly = [](int writeError, int readError) {
        return [=](const QByteArray &path, int flags) {
            if (flags & (O_RDWR | O_WRONLY | O_CREAT)) {
                errno = writeError;
                return -1;
            }
            if (readError) {
                errno = readError;
                return -1;
            }
            return ::open(path.constData(), flags | O_CLOEXEC);
        };
    };

    StoreFixture f;
    f.tree.write(QStringLiteral("data/Tidewisp/network_usage.json.lock"), "");
    f.clock.set(at(2026, 4, 1, 12, 0));
    auto options = f.options();
    options.openLockFile = readOnly(EACCES, 0);
    auto first = std::make_unique<NetworkUsageStore>(options);
    EXPECT_TRUE(first->isRecorder());
    first->recordSample(sample(1, 1));
    first->waitForSaves();
    EXPECT_TRUE(UsageData::decode(readFile(f.file())));
    EXPECT_FALSE(f.make()->isRecorder()); // the read-only descriptor holds the lock
    first.reset();

    // Nothing to open at all: the log names the reason, not another copy.
    options.openLockFile = readOnly(EROFS, ENOENT);
    Log::TestSink sink;
    NetworkUsageStore blocked(options);
    EXPECT_FALSE(blocked.isRecorder());
    blocked.setDataCap(30);
    const QString reason = QString::fromLocal8Bit(std::strerror(EROFS));
    QStringList messages;
    for (const auto &r : sink.records())
        messages << r.message;
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(reason)) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains(QStringLiteral("not saved"))) << messages[1].toStdString();
    EXPECT_TRUE(messages[1].contains(reason)) << messages[1].toStdString();
    EXPECT_FALSE(messages.join(QLatin1Char(' ')).contains(QStringLiteral("another copy")));
}

TEST(NetworkUsageStore, StandardFolderIsTidewispUnderTheDataHome)
{
    TestSupport::FixtureTree tree;
    TestSupport::EnvGuard data("XDG_DATA_HOME", QFile::encodeName(tree.path()));
    EXPECT_EQ(NetworkUsageStore::standardFolder(), tree.path() + QStringLiteral("/Tidewisp"));

    // A relative value is invalid by the base-directory rules: never a folder
    // beside wherever the program was started.
    TestSupport::EnvGuard home("HOME", QFile::encodeName(tree.filePath(QStringLiteral("home"))));
    TestSupport::EnvGuard relative("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(NetworkUsageStore::standardFolder(), tree.filePath(QStringLiteral("home/.local/share/Tidewisp")));
}

TEST(NetworkUsageStore, AZoneTheSystemCannotNameCountsDaysInUtc)
{
    // The C library reads an unknown TZ as UTC; without a zone every sample
    // would fall on 1 January 1970.
    TestSupport::EnvGuard tz("TZ", "Nowhere/Bogus");
    StoreFixture f;
    f.clock.set(QDateTime(QDate(2026, 5, 10), QTime(23, 30), QTimeZone::utc()));
    auto options = f.options();
    options.timeZone = QTimeZone();
    NetworkUsageStore store(options);
    EXPECT_EQ(store.timeZone(), QTimeZone::utc());
    store.recordSample(sample(1, 1));
    EXPECT_EQ(store.data().dailyRecords.last().date, midnight(2026, 5, 10, QTimeZone::utc()));
    EXPECT_EQ(store.last12Months().last(), (MonthlyUsage{2026, 5, 0, 0}));
}

TEST(NetworkUsageStore, AZoneFileGivenAsAPathCountsDaysInThatZone)
{
    // The C library keeps local time in the zone of the file; counting days in
    // UTC would split them an hour or two away from the user's midnight.
    StoreFixture f;
    const QString root = f.tree.mkdir(QStringLiteral("zoneinfo"));
    f.tree.write(QStringLiteral("zoneinfo/Europe/Berlin"),
                 readFile(TestSupport::fixturePath(QStringLiteral("zoneinfo/Europe/Berlin"))));
    TestSupport::EnvGuard tz("TZ", ":" + QFile::encodeName(root) + "/Europe/Berlin");
    f.clock.set(QDateTime(QDate(2026, 5, 10), QTime(23, 30), QTimeZone::utc()));
    auto options = f.options();
    options.timeZone = QTimeZone();
    options.zoneInfoRoot = root;
    NetworkUsageStore store(options);
    EXPECT_EQ(store.timeZone().id(), QByteArray("Europe/Berlin"));
    store.recordSample(sample(1, 1));
    EXPECT_EQ(store.data().dailyRecords.last().date, midnight(2026, 5, 11));
}

// --- Queries -------------------------------------------------------------

TEST(NetworkUsageStore, LastSevenDaysCountsCalendarDaysAcrossADaylightSavingChange)
{
    // Berlin moves its clocks forward on 29 March 2026: that week is 167 hours long.
    StoreFixture f;
    f.clock.set(at(2026, 3, 31, 12, 0));
    auto store = f.make();
    UsageData data;
    for (int d = 23; d <= 31; ++d)
        data.dailyRecords.append(day(midnight(2026, 3, d), quint64(d)));
    store->setData(data);

    const auto week = store->last7Days();
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.first().date, midnight(2026, 3, 25));
    EXPECT_EQ(week.last().date, midnight(2026, 3, 31));
}

TEST(NetworkUsageStore, MonthQueriesFollowLocalCalendarMonths)
{
    StoreFixture f;
    f.clock.set(at(2026, 3, 31, 23, 30)); // 21:30 UTC: still March in Berlin
    auto store = f.make();
    UsageData data;
    data.dailyRecords = {
        day(midnight(2025, 3, 31), 1),    // thirteen months back: in no month
        day(midnight(2025, 4, 1), 2),     // oldest month
        day(midnight(2026, 2, 28), 4),
        day(midnight(2026, 3, 1), 8, 1),  // 23:00 UTC on 28 February
        day(midnight(2026, 3, 31), 16, 2),
    };
    store->setData(data);

    EXPECT_EQ(store->thisMonthTotal(), (std::pair<quint64, quint64>{24, 3}));
    const auto days = store->currentMonthDays();
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].date, midnight(2026, 3, 1));

    const auto months = store->last12Months();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), (MonthlyUsage{2025, 4, 2, 0}));
    EXPECT_EQ(months[10], (MonthlyUsage{2026, 2, 4, 0})); // 31 March minus one month is February
    EXPECT_EQ(months.last(), (MonthlyUsage{2026, 3, 24, 3}));
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(months[i].totalDownload, 0u);
}

TEST(NetworkUsageStore, QueriesOnAnEmptyStore)
{
    StoreFixture f;
    f.clock.set(at(2026, 1, 15, 9, 0));
    auto store = f.make();
    const auto months = store->last12Months();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), (MonthlyUsage{2025, 2, 0, 0}));
    EXPECT_EQ(months.last(), (MonthlyUsage{2026, 1, 0, 0}));
    EXPECT_EQ(store->thisMonthTotal(), (std::pair<quint64, quint64>{0, 0}));
    EXPECT_TRUE(store->last7Days().isEmpty());
    EXPECT_FALSE(store->lastRecord());
}

TEST(NetworkUsageStore, KnownInterfacesAreSortedAcrossBothDirections)
{
    StoreFixture f;
    f.clock.set(at(2026, 1, 15, 9, 0));
    auto store = f.make();
    UsageData data;
    data.dailyRecords = {day(midnight(2026, 1, 14), 5, 0, QStringLiteral("en1")),
                         day(midnight(2026, 1, 15), 0, 5, QStringLiteral("en0"))};
    store->setData(data);
    EXPECT_EQ(store->knownInterfaces(), (QStringList{QStringLiteral("en0"), QStringLiteral("en1")}));

    // Each name once, whether it sits in both directions or on many days.
    data.dailyRecords += {day(midnight(2026, 1, 16), 5, 5, QStringLiteral("en1")),
                          day(midnight(2026, 1, 17), 5, 5, QStringLiteral("en1"))};
    store->setData(data);
    EXPECT_EQ(store->knownInterfaces(), (QStringList{QStringLiteral("en0"), QStringLiteral("en1")}));
}

TEST(NetworkUsageStore, SavePrunesRecordsOlderThanThirteenMonths)
{
    StoreFixture f;
    f.clock.set(at(2026, 12, 13, 20, 0));
    auto store = f.make();
    UsageData data;
    data.dailyRecords = {day(midnight(2025, 11, 13), 1), day(midnight(2025, 11, 14), 2), day(midnight(2026, 12, 13), 3)};
    store->setData(data);

    QSignalSpy spy(store.get(), &NetworkUsageStore::dataChanged);
    store->saveIfNeeded(true);
    store->waitForSaves();
    // The file holds what was saved; the live data loses the old day afterwards.
    EXPECT_EQ(UsageData::decode(readFile(f.file()))->dailyRecords.size(), 3);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return spy.count() == 1; }));
    ASSERT_EQ(store->data().dailyRecords.size(), 2);
    EXPECT_EQ(store->data().dailyRecords[0].date, midnight(2025, 11, 14));

    // Nothing older: nothing is announced.
    store->saveIfNeeded(true);
    store->waitForSaves();
    ASSERT_TRUE(TestSupport::mainPostsDelivered());
    EXPECT_EQ(spy.count(), 1);
}

// Every sample saves (each is past the save interval), so the I/O queue
// writes while the next samples change the counters: what it writes is the
// data as it stood at the save, and the thread sanitizer sees no race
// between the two queues.
TEST(NetworkUsageStore, SavesRunningBesideNewSamplesWriteTheDataAsItStood)
{
    StoreFixture f;
    f.clock.set(at(2026, 5, 10, 12, 0));
    auto store = f.make();
    constexpr int kSamples = 300;
    for (int i = 0; i <= kSamples; ++i) {
        f.clock.advance(15);
        store->recordSample({{QStringLiteral("en0"), {quint64(1'000 + 10 * i), quint64(500 + i)}},
                             {QStringLiteral("wlan0"), {quint64(7'000 + 3 * i), quint64(90 + i)}}});
        // Waited for through the file only, so the two queues meet through
        // nothing else: the next sample's writes follow the save's reads.
        if (i % 10 == 0) {
            const QByteArray saved = store->data().encode();
            ASSERT_TRUE(TestSupport::waitUntil([&] {
                QFile file(f.file());
                return file.open(QIODevice::ReadOnly) && file.readAll() == saved;
            }));
        }
    }
    store->waitForSaves();
    const UsageData data = store->data();
    EXPECT_EQ(data.dailyRecords.last().downloadByInterface.value(QStringLiteral("en0")), quint64(10 * kSamples));
    EXPECT_EQ(data.dailyRecords.last().uploadByInterface.value(QStringLiteral("wlan0")), quint64(kSamples));
    QFile file(f.file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data.encode()) << "the last save holds the last sample";
}
