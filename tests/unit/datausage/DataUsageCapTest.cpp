/*
 * Checks DataUsageCap::check against a table of stored usage, cap and last-announced percent, and
 * records the notices it would post. Each table row sets the clock to June 20, makes a store, and
 * puts a single record for today into it through fill. One check then runs, and the row compares
 * the returned threshold, the notice's title and body, and the lastNotifiedPercent written back.
 * The other tests check that a notice is written to the file without waiting for a held-back save,
 * that a new month forgets the thresholds already announced, and that a store which is not the
 * recorder never notifies. In every test the clock is set before the store is made, so the store's
 * "now" falls in the intended month.
 */
#include "Services/DataUsage/DataUsageCap.h"
#include "UsageTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace UsageTest;

namespace {

// Keeps each notify call as a title and body pair in call order, so a test can count the notices
// and compare their texts. It posts nothing itself.
struct FakeNotifier : DataUsageCap::Notifier
{
    QList<std::pair<QString, QString>> notices;
    void notify(const QString &title, const QString &body) override { notices.append({title, body}); }
};

// A store whose current month holds `down` and `up` bytes, with `cap` and
// `lastNotified` set as the cap check finds them.
void fill(NetworkUsageStore &store, quint64 down, quint64 up, std::optional<double> cap, double lastNotified)
{
    // Starts from the store's current data so that every other field keeps its value, and only the
    // records, the cap and the last-announced percent are replaced.
    UsageData data = store.data();
    // The record's date is the start of today's date in the store's own time zone, so it always
    // falls in the current month whatever zone the fixture uses.
    data.dailyRecords = {day(UsageTime::fromDateTime(store.now().date().startOfDay(store.timeZone())), down, up)};
    data.dataCapGB = cap;
    data.lastNotifiedPercent = lastNotified;
    store.setData(data);
}

struct CapCase
{
    const char *name;
    std::optional<double> cap;
    quint64 down;
    quint64 up;
    double lastNotified;
    // The expected return of check and the percentage shown in the title.
    int threshold; // 0: no notice
    const char *body;
    // The stored lastNotifiedPercent the check must leave behind, compared even when no notice is
    // posted.
    double lastNotifiedAfter;
};

class DataUsageCapTable : public ::testing::TestWithParam<CapCase> { };

} // namespace

TEST_P(DataUsageCapTable, PostsAtMostOneNoticePerCheck)
{
    const CapCase &c = GetParam();
    StoreFixture f;
    f.clock.set(at(2026, 6, 20, 12, 0));
    auto store = f.make();
    fill(*store, c.down, c.up, c.cap, c.lastNotified);
    FakeNotifier notifier;

    // check returns the threshold it announced during this call, or 0 when it posts nothing.
    EXPECT_EQ(DataUsageCap::check(*store, &notifier), c.threshold);
    if (c.threshold == 0) {
        EXPECT_TRUE(notifier.notices.isEmpty());
    } else {
        // ASSERT rather than EXPECT stops the test before the index below could go out of range.
        ASSERT_EQ(notifier.notices.size(), 1);
        EXPECT_EQ(notifier.notices[0].first, QStringLiteral("Data Usage %1%").arg(c.threshold));
        EXPECT_EQ(notifier.notices[0].second, QString::fromUtf8(c.body));
    }
    EXPECT_EQ(store->data().lastNotifiedPercent, c.lastNotifiedAfter);
}

// Worked examples with 1 GB taken as 1e9 bytes. Exactly80 is 40e9 / 50e9 = 80 %, so a reading
// exactly at the threshold counts. In TruncatedPercent, 41.37e9 / 50e9 = 82.74 % and the body says
// 82, so the percentage is cut, not rounded. Full80First is at 100 % with nothing announced yet
// and posts only the 80 notice, leaving 100 for a later check. In NinetyFiveAfter80 no threshold
// lies between 80 and 95. In FractionalCap, 6e9 / 7.5e9 = 80 %, while the body shows only 7 GB. In
// HugeCap, the largest quint64 is far below 1e12 GB.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataUsageCapTable,
    ::testing::Values(
        // Upload does not count: 79.8 % although download plus upload exceeds the cap.
        CapCase{"Below80", 50, 39'900'000'000, 20'000'000'000, 0, 0, "", 0},
        CapCase{"Exactly80", 50, 40'000'000'000, 0, 0, 80, "You've used 80% of your 50 GB monthly cap.", 80},
        CapCase{"TruncatedPercent", 50, 41'370'000'000, 0, 0, 80, "You've used 82% of your 50 GB monthly cap.", 80},
        CapCase{"Full80First", 10, 10'000'000'000, 0, 0, 80, "You've used 100% of your 10 GB monthly cap.", 80},
        CapCase{"Full100After80", 10, 10'000'000'000, 0, 80, 100, "You've used 100% of your 10 GB monthly cap.", 100},
        CapCase{"NinetyFiveAfter80", 10, 9'500'000'000, 0, 80, 0, "", 80},
        CapCase{"AllAnnounced", 10, 30'000'000'000, 0, 100, 0, "", 100},
        CapCase{"CapOfZero", 0, 30'000'000'000, 0, 0, 0, "", 0},
        CapCase{"NegativeCap", -5, 30'000'000'000, 0, 0, 0, "", 0},
        CapCase{"CapBelowOneByte", 1e-10, 30'000'000'000, 0, 0, 0, "", 0},
        CapCase{"NoCap", std::nullopt, 30'000'000'000, 0, 0, 0, "", 0},
        CapCase{"FractionalCap", 7.5, 6'000'000'000, 0, 0, 80, "You've used 80% of your 7 GB monthly cap.", 80},
        CapCase{"FractionalCapJustBelow", 7.5, 5'999'999'999, 0, 0, 0, "", 0},
        CapCase{"HugeCap", 1e12, ~quint64(0), 0, 0, 0, "", 0}),
    [](const ::testing::TestParamInfo<CapCase> &info) { return std::string(info.param.name); });

TEST(DataUsageCap, ANoticeIsSavedAtOnce)
{
    StoreFixture f;
    f.clock.set(at(2026, 6, 20, 12, 0));
    auto store = f.make();
    // Without forcing this first save, the notice's own save could not be told apart from an
    // ordinary one.
    store->saveIfNeeded(true); // so the next unforced save would be held back
    // 9e9 of a 10 GB cap is 90 %, which crosses only the 80 threshold.
    fill(*store, 9'000'000'000, 0, 10, 0);
    FakeNotifier notifier;
    ASSERT_EQ(DataUsageCap::check(*store, &notifier), 80);
    // Reading the file back shows that the 80 reached disk even though an unforced save would have
    // been held back.
    store->waitForSaves();
    EXPECT_EQ(UsageData::decode(readFile(f.file()))->lastNotifiedPercent, 80);
}

TEST(DataUsageCap, ANewMonthAnnouncesItsThresholdsAgain)
{
    StoreFixture f;
    f.clock.set(at(2026, 3, 30, 12, 0));
    auto store = f.make();
    fill(*store, 10'000'000'000, 0, 10, 0);
    FakeNotifier notifier;
    // The same usage checked three times in a row gives 80, then 100, then nothing, because each
    // check posts at most one threshold.
    EXPECT_EQ(DataUsageCap::check(*store, &notifier), 80);
    EXPECT_EQ(DataUsageCap::check(*store, &notifier), 100);
    EXPECT_EQ(DataUsageCap::check(*store, &notifier), 0);

    // April: the program kept running; the month's first 80 % is announced again.
    f.clock.set(at(2026, 4, 25, 12, 0));
    // March's 100 is passed along unchanged, so it is the check that must notice the new month. At
    // 8.5e9 of 10 GB, which is 85 %, it announces 80 again.
    fill(*store, 8'500'000'000, 0, 10, store->data().lastNotifiedPercent);
    EXPECT_EQ(DataUsageCap::check(*store, &notifier), 80);
    EXPECT_EQ(notifier.notices.last().second, QStringLiteral("You've used 85% of your 10 GB monthly cap."));

    // May, little use yet: the memory goes back to nothing announced, no notice.
    f.clock.set(at(2026, 5, 2, 12, 0));
    // 1,000 bytes is far below 80 %. The stored 80 from April is still reset to 0, as the next
    // lines expect.
    fill(*store, 1'000, 0, 10, store->data().lastNotifiedPercent);
    EXPECT_EQ(DataUsageCap::check(*store, &notifier), 0);
    EXPECT_EQ(store->data().lastNotifiedPercent, 0);
    // Three notices in all: March's 80 and 100, and April's 80.
    EXPECT_EQ(notifier.notices.size(), 3);
}

TEST(DataUsageCap, ACopyWithoutTheLockNeverNotifies)
{
    StoreFixture f;
    f.clock.set(at(2026, 6, 20, 12, 0));
    // The first store made on the file stays alive for the whole test, and the assert below
    // confirms that it leaves the second store without recorder status.
    auto recorder = f.make();
    auto viewer = f.make();
    ASSERT_FALSE(viewer->isRecorder());
    fill(*viewer, 10'000'000'000, 0, 10, 0);
    FakeNotifier notifier;
    // The second store is at 100 % of its cap with nothing announced, so only its missing recorder
    // status explains why it returns 0.
    EXPECT_EQ(DataUsageCap::check(*viewer, &notifier), 0);
    EXPECT_TRUE(notifier.notices.isEmpty());
}
