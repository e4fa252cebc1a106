/*
 * Tests DataUsageViewModel and the DataUsageChart helpers it uses, all against a store whose clock
 * stands at May 20, 2026. ViewFixture fills the store with records and an optional cap, then
 * attaches a view model whose environment shows interface names in upper case and uses US English.
 * The sums in history() are worked out in the tables: summary totals per range and interface,
 * interface pills, the cap bar, chart points and their labels, and the empty state. Further tests
 * cover value formatting, the cap rule on the y axis, tick choice, bar stacking and placement in
 * plot pixels. Each view-model test sets the range and the selection before reading any result.
 */
#include "Platform/Format.h"
#include "UsageTestSupport.h"
#include "Pages/DataUsage/DataUsageViewModel.h"

#include <QSet>
#include <QSignalSpy>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace UsageTest;
using Range = DataUsageViewModel::UsageRange;
using Kind = DataUsageViewModel::ChartKind;
using DataUsageChart::UsagePoint;

namespace {

const QString en0 = QStringLiteral("en0");
const QString en1 = QStringLiteral("en1");

// Builds a day's record from per-interface traffic. Zero amounts are not inserted, so an interface
// with only upload appears only in uploadByInterface.
DailyUsage record(double date, std::initializer_list<std::tuple<QString, quint64, quint64>> traffic)
{
    DailyUsage d(date);
    for (const auto &[name, down, up] : traffic) {
        if (down)
            d.downloadByInterface.insert(name, down);
        if (up)
            d.uploadByInterface.insert(name, up);
    }
    return d;
}

DataUsageViewModel::Environment english()
{
    DataUsageViewModel::Environment env;
    // Upper-casing makes an interface without a friendly name visible in expectations, for example
    // "zz9" shows as "ZZ9".
    env.displayName = [](const QString &name) { return name.toUpper(); };
    env.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return env;
}

// A store on 2026-05-20 12:00 in Berlin (a Wednesday) whose last record is two
// days old, as after tracking was switched off.
struct ViewFixture
{
    StoreFixture f;
    std::unique_ptr<NetworkUsageStore> store;
    // Declared after the store, so the view model is destroyed before the store it points to.
    DataUsageViewModel vm{english()};

    explicit ViewFixture(QList<DailyUsage> records = {}, std::optional<double> cap = std::nullopt)
    {
        f.clock.set(at(2026, 5, 20, 12, 0));
        store = f.make();
        UsageData data;
        data.dailyRecords = std::move(records);
        data.dataCapGB = cap;
        // The data is in place before setStore, so the view model sees the records from its first
        // read.
        store->setData(data);
        vm.setStore(store.get());
    }
};

QList<DailyUsage> history()
{
    // Sums the tables rely on. Last record (May 18): 605 down and 60 up. Week (14th, 17th, 18th):
    // 400 + 2,000 + 605 = 3,005 down. May: 307 + 50 + 400 + 2,000 + 605 = 3,362. Year: 1,000 + 30
    // + 3,362 = 4,392, leaving out May 2025's 5,000,000.
    return {
        record(midnight(2025, 5, 10), {{en0, 5'000'000, 0}}),            // beyond the twelve months
        record(midnight(2025, 6, 10), {{en0, 1'000, 100}}),              // oldest of the twelve
        record(midnight(2026, 4, 30), {{en0, 10, 0}, {en1, 20, 0}}),     // last month
        record(midnight(2026, 5, 2), {{en0, 300, 30}, {en1, 7, 0}}),
        record(midnight(2026, 5, 13), {{en0, 50, 0}}),                   // seven days back: not in the week
        record(midnight(2026, 5, 14), {{en0, 400, 40}}),
        record(midnight(2026, 5, 17), {{en1, 2'000, 200}}),
        record(midnight(2026, 5, 18), {{en0, 600, 60}, {en1, 5, 0}}),    // the last record
    };
}

QStringList labels(const QList<UsagePoint> &points)
{
    QStringList out;
    for (const UsagePoint &p : points)
        out.append(p.label);
    return out;
}

QList<double> values(const QList<UsagePoint> &points)
{
    QList<double> out;
    for (const UsagePoint &p : points)
        out.append(p.value);
    return out;
}

} // namespace

// --- Summary totals ------------------------------------------------------------

TEST(DataUsageViewModel, SummaryTotalsPerRangeAndInterface)
{
    ViewFixture v(history());
    // An empty optional stands for every interface at once.
    const std::optional<QString> all;
    // "ppp0" had traffic once and was pruned away: it stays selectable.
    const std::optional<QString> vanished = QStringLiteral("ppp0");
    struct Case
    {
        Range range;
        std::optional<QString> iface;
        quint64 down, up;
        const char *title;
    };
    const Case cases[] = {
        // Today is the last record, two days old.
        {Range::Day, all, 605, 60, "Today"},
        {Range::Day, en0, 600, 60, "Today"},
        {Range::Day, vanished, 0, 0, "Today"},
        // After midnight seven days back: the 14th, 17th and 18th.
        {Range::Week, all, 3'005, 300, "Last 7 Days"},
        {Range::Week, en0, 1'000, 100, "Last 7 Days"},
        {Range::Week, vanished, 0, 0, "Last 7 Days"},
        {Range::Month, all, 3'362, 330, "This Month"},
        {Range::Month, en0, 1'350, 130, "This Month"},
        {Range::Month, vanished, 0, 0, "This Month"},
        // June 2025 to May 2026 over every interface, whatever is chosen.
        {Range::Year, all, 4'392, 430, "Last 12 Months"},
        {Range::Year, en0, 4'392, 430, "Last 12 Months"},
        {Range::Year, vanished, 4'392, 430, "Last 12 Months"},
    };
    // All cases run on one view model, and each one sets both the range and the selection, so no
    // earlier choice carries over.
    for (const Case &c : cases) {
        v.vm.setRange(c.range);
        if (c.iface)
            v.vm.selectInterface(*c.iface);
        else
            v.vm.selectAllInterfaces();
        const auto totals = v.vm.summaryTotals();
        const QString where = QStringLiteral("%1 %2").arg(c.title, c.iface.value_or(QStringLiteral("all")));
        EXPECT_EQ(totals, (DataUsageViewModel::SummaryTotals{c.down, c.up, QString::fromLatin1(c.title)}))
            << qPrintable(where) << " got " << totals.down << "/" << totals.up;
        EXPECT_EQ(v.vm.summaryTitle(), QString::fromLatin1(c.title));
        // The texts must equal Format::byteCount of the same totals, so the view model adds no
        // formatting of its own.
        EXPECT_EQ(v.vm.downloadText(), Format::byteCount(qint64(c.down))) << qPrintable(where);
        EXPECT_EQ(v.vm.totalText(), Format::byteCount(qint64(c.down + c.up))) << qPrintable(where);
    }
}

TEST(DataUsageViewModel, AnEmptyStoreShowsZeroAndOnlyTheAllPill)
{
    ViewFixture v;
    // A new view model starts on the Day range, which is why the title reads "Today" with no range
    // set.
    EXPECT_EQ(v.vm.summaryTotals(), (DataUsageViewModel::SummaryTotals{0, 0, QStringLiteral("Today")}));
    EXPECT_EQ(v.vm.totalText(), QStringLiteral("Zero KB"));
    EXPECT_EQ(v.vm.downloadText(), QStringLiteral("Zero KB"));
    EXPECT_EQ(v.vm.uploadText(), QStringLiteral("Zero KB"));
    // Only the "All" pill exists, and it is lit because nothing else has been chosen.
    ASSERT_EQ(v.vm.interfacePills().size(), 1);
    const DataUsagePillInfo all = v.vm.interfacePills().first();
    EXPECT_EQ(all.label, QStringLiteral("All"));
    EXPECT_EQ(all.icon, QStringLiteral("network"));
    EXPECT_TRUE(all.selected);
    EXPECT_TRUE(all.isAll);
}

TEST(DataUsageViewModel, FollowsTheStoresOwnChangeSignal)
{
    ViewFixture v;
    QSignalSpy changed(&v.vm, &DataUsageViewModel::changed);
    v.store->recordSample({{en0, {1'000, 50}}});
    v.f.clock.advance(15);
    // The expected 250 KB is 251,000 minus 1,000 and 2 KB is 2,050 minus 50, so only the traffic
    // between the two samples counts.
    v.store->recordSample({{en0, {251'000, 2'050}}});
    // The store announces a sample by a post to the main thread; nothing else
    // tells the view model.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return v.vm.downloadText() == QStringLiteral("250 KB"); }))
        << qPrintable(v.vm.downloadText());
    EXPECT_EQ(v.vm.uploadText(), QStringLiteral("2 KB"));
    EXPECT_GE(changed.count(), 1);
    ASSERT_EQ(v.vm.interfacePills().size(), 2);
    // Index 0 is always the "All" pill, so en0, the one interface seen, comes second.
    EXPECT_EQ(v.vm.interfacePills().at(1).name, en0);

    // A store that goes away reads as an empty history.
    v.store.reset();
    // After the store is destroyed the view model reads null, so it does not keep a pointer to a
    // store that is gone.
    EXPECT_EQ(v.vm.store(), nullptr);
    EXPECT_EQ(v.vm.downloadText(), QStringLiteral("Zero KB"));
}

// --- Interface pills -------------------------------------------------------------

TEST(DataUsageViewModel, InterfacePillsTakeTheServicesNamesAndIconsByThoseNames)
{
    // wwan0 has only upload traffic and is still listed, so a pill needs traffic in either
    // direction.
    ViewFixture v({record(midnight(2026, 5, 18), {{QStringLiteral("wlan0"), 1, 0}, {QStringLiteral("eth1"), 1, 0},
                                                  {QStringLiteral("wwan0"), 0, 1}, {QStringLiteral("wg0"), 1, 0},
                                                  {QStringLiteral("zz9"), 1, 0}, {QStringLiteral("br0"), 1, 0}})});
    const QHash<QString, QString> names = {{QStringLiteral("wlan0"), QStringLiteral("Wi-Fi")},
                                           {QStringLiteral("eth1"), QStringLiteral("Ethernet")},
                                           {QStringLiteral("wwan0"), QStringLiteral("Cellular")},
                                           {QStringLiteral("wg0"), QStringLiteral("VPN")},
                                           {QStringLiteral("br0"), QStringLiteral("VLAN")}};
    DataUsageViewModel::Environment env = english();
    // Captures names by reference, so the table must outlive the view model made on the next line.
    env.displayName = [&](const QString &name) { return names.value(name, name.toUpper()); };
    DataUsageViewModel vm(env);
    vm.setStore(v.store.get());

    struct Pill
    {
        // Icons follow the friendly label, not the raw name: "VLAN" matches no rule and falls back
        // to "network".
        const char *name, *label, *icon;
    };
    // "All" first, then the store's sorted names.
    const Pill expected[] = {
        {"", "All", "network"},
        {"br0", "VLAN", "network"},
        {"eth1", "Ethernet", "cable.connector"},
        {"wg0", "VPN", "shield.lefthalf.filled"},
        {"wlan0", "Wi-Fi", "wifi"},
        {"wwan0", "Cellular", "antenna.radiowaves.left.and.right"},
        {"zz9", "ZZ9", "network"},
    };
    const QList<DataUsagePillInfo> pills = vm.interfacePills();
    ASSERT_EQ(pills.size(), std::size(expected));
    for (qsizetype i = 0; i < pills.size(); ++i) {
        const DataUsagePillInfo &pill = pills.at(i);
        EXPECT_EQ(pill.name, QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(pill.label, QString::fromLatin1(expected[i].label)) << i;
        EXPECT_EQ(pill.icon, QString::fromLatin1(expected[i].icon)) << i;
    }

    auto selectedFlags = [&] {
        QList<bool> flags;
        for (const DataUsagePillInfo &p : vm.interfacePills())
            flags.append(p.selected);
        return flags;
    };
    // Index 4 counts the "All" pill at 0, so it picks wlan0.
    vm.choosePill(4);
    EXPECT_EQ(vm.selectedInterface(), std::optional<QString>(QStringLiteral("wlan0")));
    EXPECT_EQ(selectedFlags(), (QList<bool>{false, false, false, false, true, false, false}));
    vm.choosePill(0);
    EXPECT_TRUE(vm.allInterfaces());
    EXPECT_EQ(selectedFlags(), (QList<bool>{true, false, false, false, false, false, false}));
    // A name no record holds stays chosen, with no pill lit.
    vm.selectInterface(QStringLiteral("ppp0"));
    EXPECT_EQ(selectedFlags(), QList<bool>(7, false));
    // An index past the last pill leaves the current selection unchanged.
    vm.choosePill(99);
    EXPECT_EQ(vm.selectedInterface(), std::optional<QString>(QStringLiteral("ppp0")));
}

// --- Cap bar ------------------------------------------------------------------------

TEST(DataUsageViewModel, CapBarCountsDownloadAndUploadThisMonthAgainstTheCap)
{
    struct Case
    {
        double cap;
        quint64 down, up;
        double fill;
        const char *color, *used, *limit;
    };
    // Fill is (down + up) divided by the cap in bytes: 7e9 / 10e9 = 0.7 is success, 9.001e9 gives
    // 0.9001 and danger, and 12e9 stops at 1. With a 7.5 cap, 3e9 / 7.5e9 = 0.4 uses the full
    // fractional cap, while the text shows 7 GB.
    const Case cases[] = {
        {10, 4'000'000'000, 3'000'000'000, 0.7, "success", "7.0 GB used", "of 10 GB"},
        {10, 6'000'000'000, 3'000'000'000, 0.9, "warning", "9.0 GB used", "of 10 GB"},
        {10, 6'001'000'000, 3'000'000'000, 0.9001, "danger", "9.0 GB used", "of 10 GB"},
        {10, 9'000'000'000, 3'000'000'000, 1, "danger", "12.0 GB used", "of 10 GB"},
        {50, 40'000'000'000, 20'000'000'000, 1, "danger", "60.0 GB used", "of 50 GB"},
        // A cap read from the file with a fraction shows its whole gigabytes.
        {7.5, 3'000'000'000, 0, 0.4, "success", "3.0 GB used", "of 7 GB"},
    };
    for (const Case &c : cases) {
        ViewFixture v({record(midnight(2026, 5, 18), {{en0, c.down, c.up}})}, c.cap);
        v.vm.setRange(Range::Month);
        EXPECT_TRUE(v.vm.capVisible()) << c.cap;
        EXPECT_NEAR(v.vm.capFill(), c.fill, 1e-12) << c.down;
        EXPECT_EQ(v.vm.capColor(), QString::fromLatin1(c.color)) << c.down;
        EXPECT_EQ(v.vm.capUsedText(), QString::fromLatin1(c.used));
        EXPECT_EQ(v.vm.capLimitText(), QString::fromLatin1(c.limit));
    }
}

TEST(DataUsageViewModel, CapBarOnlyInMonthWithAUsableCap)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        std::optional<double> cap;
        Range range;
        bool visible;
    };
    // The bar shows only in the Month range and only for a finite cap above zero. A missing, zero,
    // negative, NaN or infinite cap hides both the bar and the cap rule, and hidden means a fill
    // of 0.
    const Case cases[] = {
        {10, Range::Month, true}, {10, Range::Day, false}, {10, Range::Week, false}, {10, Range::Year, false},
        {std::nullopt, Range::Month, false}, {0, Range::Month, false}, {-5, Range::Month, false},
        {nan, Range::Month, false}, {inf, Range::Month, false},
    };
    for (const Case &c : cases) {
        ViewFixture v({record(midnight(2026, 5, 18), {{en0, 1'000'000'000, 0}})}, c.cap);
        v.vm.setRange(c.range);
        EXPECT_EQ(v.vm.capVisible(), c.visible) << c.cap.value_or(-1) << " range " << int(c.range);
        EXPECT_EQ(v.vm.capRuleVisible(), c.visible) << c.cap.value_or(-1) << " range " << int(c.range);
        if (!c.visible) {
            EXPECT_EQ(v.vm.capFill(), 0);
        }
    }
}

// --- Chart points -------------------------------------------------------------------

TEST(DataUsageViewModel, ChartPointsPerRangeLabelledInTheStoresZone)
{
    ViewFixture v(history());
    struct Case
    {
        Range range;
        std::optional<QString> iface;
        QStringList labels;
        QList<double> down;
    };
    // Point values are bytes divided by 1,000,000, so 605 bytes is 0.000605. Only days with
    // records get points, so the week lists Thu 14, Sun 17 and Mon 18. For en1, Thursday keeps its
    // point at 0. May 2 sums en0 and en1: 300 + 7 = 307.
    const Case cases[] = {
        {Range::Day, std::nullopt, {QStringLiteral("Today")}, {0.000605}},
        {Range::Day, en1, {QStringLiteral("Today")}, {0.000005}},
        {Range::Week, std::nullopt, {QStringLiteral("Thu"), QStringLiteral("Sun"), QStringLiteral("Mon")},
         {0.0004, 0.002, 0.000605}},
        {Range::Week, en1, {QStringLiteral("Thu"), QStringLiteral("Sun"), QStringLiteral("Mon")}, {0, 0.002, 0.000005}},
        // Berlin midnights are the previous evening in UTC: the day numbers
        // show the zone is the store's.
        {Range::Month, std::nullopt,
         {QStringLiteral("2"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("17"), QStringLiteral("18")},
         {0.000307, 0.00005, 0.0004, 0.002, 0.000605}},
    };
    for (const Case &c : cases) {
        v.vm.setRange(c.range);
        if (c.iface)
            v.vm.selectInterface(*c.iface);
        else
            v.vm.selectAllInterfaces();
        const QList<UsagePoint> down = v.vm.chartPoints(Kind::Download);
        EXPECT_EQ(labels(down), c.labels) << int(c.range);
        ASSERT_EQ(down.size(), c.down.size());
        for (qsizetype i = 0; i < down.size(); ++i)
            EXPECT_DOUBLE_EQ(down[i].value, c.down[i]) << int(c.range) << " point " << i;
        // Upload points share the download labels, so the two series line up slot for slot.
        EXPECT_EQ(labels(v.vm.chartPoints(Kind::Upload)), c.labels);
    }

    // Twelve months, oldest first, the same for any interface.
    v.vm.setRange(Range::Year);
    v.vm.selectAllInterfaces();
    const QList<UsagePoint> year = v.vm.chartPoints(Kind::Download);
    EXPECT_EQ(labels(year), QString("Jun Jul Aug Sep Oct Nov Dec Jan Feb Mar Apr May").split(QLatin1Char(' ')));
    // The year has one point per month from June 2025: June's 1,000 bytes, April's 30 and May's
    // 3,362, divided by 1e6.
    QList<double> expected(12, 0.0);
    expected[0] = 0.001;
    expected[10] = 0.00003;
    expected[11] = 0.003362;
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(year[i].value, expected[i], 1e-12) << i;
    v.vm.selectInterface(en1);
    // Selecting en1 changes nothing in the year, matching the summary totals.
    EXPECT_EQ(values(v.vm.chartPoints(Kind::Download)), values(year));
    // May's upload is 30 + 40 + 200 + 60 = 330 bytes, which is 0.00033.
    EXPECT_EQ(values(v.vm.chartPoints(Kind::Upload))[11], 0.00033);
}

TEST(DataUsageViewModel, WeekdayAndMonthNamesFollowTheLocale)
{
    ViewFixture v(history());
    DataUsageViewModel::Environment env = english();
    env.locale = QLocale(QLocale::German, QLocale::Germany);
    DataUsageViewModel vm(env);
    vm.setStore(v.store.get());
    vm.setRange(Range::Week);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Qt counts weekdays from Monday as 1, so 4, 7 and 1 are the days of the 14th, 17th and 18th.
    EXPECT_EQ(labels(vm.chartPoints(Kind::Download)),
              (QStringList{german.dayName(4, QLocale::ShortFormat), german.dayName(7, QLocale::ShortFormat),
                           german.dayName(1, QLocale::ShortFormat)}));
    vm.setRange(Range::Year);
    EXPECT_EQ(vm.chartPoints(Kind::Download).first().label, german.monthName(6, QLocale::ShortFormat));
    // Proves the last comparison tests the locale rather than a name that happens to be the same
    // in English.
    EXPECT_NE(german.monthName(5, QLocale::ShortFormat), QStringLiteral("May")); // the case shows something
    EXPECT_EQ(vm.chartPoints(Kind::Download).last().label, german.monthName(5, QLocale::ShortFormat));
}

TEST(DataUsageViewModel, EmptyStateOnlyWhenTheRangeHasNoRecords)
{
    ViewFixture v;
    struct Case
    {
        Range range;
        qsizetype points;
        bool empty;
    };
    // Day always has its "Today" point; Year always its twelve months.
    const Case cases[] = {{Range::Day, 1, false}, {Range::Week, 0, true}, {Range::Month, 0, true}, {Range::Year, 12, false}};
    for (const Case &c : cases) {
        v.vm.setRange(c.range);
        const QList<UsagePoint> down = v.vm.chartPoints(Kind::Download);
        EXPECT_EQ(down.size(), c.points) << int(c.range);
        EXPECT_EQ(v.vm.chartPoints(Kind::Upload).size(), c.points) << int(c.range);
        EXPECT_EQ(v.vm.chartEmpty(), c.empty) << int(c.range);
        for (const UsagePoint &p : down)
            EXPECT_EQ(p.value, 0);
    }
    v.vm.setRange(Range::Day);
    EXPECT_EQ(labels(v.vm.chartPoints(Kind::Download)), QStringList{QStringLiteral("Today")});
    // The one "Today" point yields a download bar and an upload bar.
    EXPECT_EQ(v.vm.bars().size(), 2); // two empty bars
    EXPECT_EQ(DataUsageViewModel::emptyText(), QStringLiteral("No data yet"));

    // Only last month's records: this month's chart is empty, the week too.
    ViewFixture old({record(midnight(2026, 4, 30), {{en0, 9, 9}})});
    old.vm.setRange(Range::Month);
    EXPECT_TRUE(old.vm.chartEmpty());
    old.vm.setRange(Range::Day);
    EXPECT_FALSE(old.vm.chartEmpty());
    // With only an April record, Day still shows it because Day follows the last record: 9 bytes
    // reads 0.000009.
    EXPECT_EQ(values(old.vm.chartPoints(Kind::Download)), QList<double>{0.000009});
}

// --- Axis and cap rule --------------------------------------------------------------------

TEST(DataUsageViewModel, FormatValueKeepsAPointUnderAGermanLocale)
{
    TestSupport::CommaLocale comma;
    // Without a comma-decimal locale the test has nothing to prove, so it skips.
    if (comma.active().empty())
        GTEST_SKIP() << "no comma-decimal locale available and localedef could not make one";
    char raw[16];
    std::snprintf(raw, sizeof raw, "%.1f", 1.5);
    // Confirms through the C library that the locale really is in force before trusting the
    // results.
    ASSERT_STREQ(raw, "1,5"); // the locale is really in force

    ViewFixture v;
    // Below 1 reads 0 MB. From 1 up to below 1024 the value is rounded to whole MB, so 1023.6
    // gives 1024 MB. From 1024 on it shows one-decimal GB of value / 1024, so 1536 reads 1.5 GB.
    // Negative values and NaN read 0 MB.
    const std::pair<double, const char *> cases[] = {
        {0, "0 MB"},       {0.5, "0 MB"},        {0.999, "0 MB"},   {1, "1 MB"},  {512, "512 MB"},
        {1023.4, "1023 MB"}, {1023.6, "1024 MB"}, {1024, "1.0 GB"}, {1536, "1.5 GB"}, {10240, "10.0 GB"},
        {-3, "0 MB"},      {std::nan(""), "0 MB"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(v.vm.formatValue(value), QString::fromLatin1(text)) << value;

    // The axis labels and the cap texts go through the same formatting.
    ViewFixture capped({record(midnight(2026, 5, 18), {{en0, 1'500'000'000, 0}})}, 10);
    capped.vm.setRange(Range::Month);
    EXPECT_EQ(capped.vm.capUsedText(), QStringLiteral("1.5 GB used"));
    // Every tick label must keep a point too, because ticks use the same formatting.
    for (const DataUsageChart::Tick &tick : capped.vm.chartLayout().ticks)
        EXPECT_FALSE(tick.label.contains(QLatin1Char(','))) << qPrintable(tick.label);
}

TEST(DataUsageViewModel, CapRuleAtTheCapTimes1024InsideTheYRangeInMonthOnly)
{
    // Small bars: 5 MB against a 10 GB cap.
    ViewFixture v({record(midnight(2026, 5, 18), {{en0, 5'000'000, 1'000'000}})}, 10);
    v.vm.setRange(Range::Month);
    v.vm.setPlotSize(QSizeF(600, 220));
    ASSERT_TRUE(v.vm.capRuleVisible());
    // The rule sits at cap times 1024, so 10 GB is 10,240, the axis unit in which 1024 reads 1.0
    // GB.
    EXPECT_EQ(v.vm.capRuleValue(), 10'240);
    EXPECT_EQ(v.vm.capRuleText(), QStringLiteral("10 GB cap"));
    // The axis top is raised above the cap so the rule falls strictly inside the 220-pixel plot
    // even though the bars are only 6 MB.
    EXPECT_GT(v.vm.yTop(), 10'240);
    EXPECT_GT(v.vm.capRuleY(), 0);
    EXPECT_LT(v.vm.capRuleY(), 220);
    const QList<DataUsageChart::Tick> ticks = v.vm.chartLayout().ticks;
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_EQ(ticks.first().label, QStringLiteral("0 MB"));
    EXPECT_EQ(ticks.last().value, v.vm.yTop());

    for (Range r : {Range::Day, Range::Week, Range::Year}) {
        v.vm.setRange(r);
        EXPECT_FALSE(v.vm.capRuleVisible()) << int(r);
        // Outside Month the 6 MB of bars alone set the axis, so the top drops below the cap.
        EXPECT_LT(v.vm.yTop(), 10'240) << int(r); // the cap no longer stretches the axis
    }

    // A 50 GB cap sits at 51,200, the level the axis calls 50.0 GB; bars far
    // above the cap still fit.
    ViewFixture big({record(midnight(2026, 5, 18), {{en0, 90'000'000'000, 0}})}, 50);
    big.vm.setRange(Range::Month);
    EXPECT_EQ(big.vm.capRuleValue(), 51'200);
    EXPECT_EQ(big.vm.formatValue(big.vm.capRuleValue()), QStringLiteral("50.0 GB"));
    EXPECT_EQ(big.vm.capRuleText(), QStringLiteral("50 GB cap"));
    // 90e9 bytes is 90,000 on the axis, so the top must reach it even though the cap rule sits at
    // 51,200.
    EXPECT_GE(big.vm.yTop(), 90'000);
}

TEST(DataUsageChart, NiceTicks)
{
    struct Case
    {
        double highest;
        double top;
        QStringList labels;
    };
    const auto split = [](const char *s) { return QString::fromLatin1(s).split(QLatin1Char('|')); };
    // Tops and steps: 7 becomes 8 with steps of 2, 1,000 stays 1,000 with steps of 200, 1,010
    // rises to 1,024 with steps of 512, and 11,264 rises to 15,360 with steps of 5,120. Negative
    // and NaN highs are treated like 0, with a top of 1.
    const Case cases[] = {
        {0, 1, split("0 MB|1 MB")},
        {0.3, 1, split("0 MB|1 MB")},
        {7, 8, split("0 MB|2 MB|4 MB|6 MB|8 MB")},
        {1000, 1000, split("0 MB|200 MB|400 MB|600 MB|800 MB|1000 MB")},
        // Past 1024 the steps are half gigabytes and up, so no label repeats or drifts.
        {1010, 1024, split("0 MB|512 MB|1.0 GB")},
        {1536, 1536, split("0 MB|512 MB|1.0 GB|1.5 GB")},
        {11'264, 15'360, split("0 MB|5.0 GB|10.0 GB|15.0 GB")},
        {-4, 1, split("0 MB|1 MB")},
        {std::nan(""), 1, split("0 MB|1 MB")},
    };
    for (const Case &c : cases) {
        double top = 0;
        QStringList got;
        for (const DataUsageChart::Tick &t : DataUsageChart::niceTicks(c.highest, &top))
            got.append(t.label);
        EXPECT_EQ(top, c.top) << c.highest;
        EXPECT_EQ(got, c.labels) << c.highest << ": " << qPrintable(got.join(QLatin1Char('|')));
    }

    // Over a sweep of ranges: the top covers the data, at most five steps,
    // evenly spaced from 0, and no two labels alike.
    for (double h = 0.01; h < 1e9; h *= 1.37) {
        double top = 0;
        const QList<DataUsageChart::Tick> ticks = DataUsageChart::niceTicks(h, &top);
        ASSERT_GE(ticks.size(), 2) << h;
        // Six ticks means at most five steps, counting the 0 tick.
        EXPECT_LE(ticks.size(), 6) << h;
        EXPECT_GE(top, h) << h;
        EXPECT_EQ(ticks.first().value, 0) << h;
        EXPECT_EQ(ticks.last().value, top) << h;
        QSet<QString> seen;
        for (const DataUsageChart::Tick &t : ticks) {
            EXPECT_FALSE(seen.contains(t.label)) << h << " " << qPrintable(t.label);
            seen.insert(t.label);
        }
    }
}

TEST(DataUsageChart, PointsWithTheSameLabelStackInFirstSeenOrder)
{
    // Two records on the same day (a clock set back) give two points labelled alike.
    const QList<UsagePoint> down = {{QStringLiteral("Mon"), 10}, {QStringLiteral("Tue"), 5}, {QStringLiteral("Mon"), 3}};
    // Categories keep the labels in first-seen order without repeats, so both "Mon" points share
    // slot 0.
    const QList<UsagePoint> up = {{QStringLiteral("Mon"), 2}, {QStringLiteral("Tue"), 1}, {QStringLiteral("Mon"), 4}};
    // No cap is passed here, so the layout's capLevel below must stay empty.
    const DataUsageChart::Layout layout = DataUsageChart::layout(down, up, std::nullopt);
    EXPECT_EQ(layout.categories, (QStringList{QStringLiteral("Mon"), QStringLiteral("Tue")}));
    struct Expected
    {
        const char *label;
        DataUsageChart::Series series;
        double from, to;
    };
    using S = DataUsageChart::Series;
    // Downloads below uploads; within a series, in list order.
    const Expected expected[] = {
        {"Mon", S::Download, 0, 10}, {"Tue", S::Download, 0, 5}, {"Mon", S::Download, 10, 13},
        {"Mon", S::Upload, 13, 15},  {"Tue", S::Upload, 5, 6},   {"Mon", S::Upload, 15, 19},
    };
    // Each series stacks per category in list order, and uploads start on top of that category's
    // downloads: Mon's downloads end at 13, its uploads run from 13 to 19, and Tue's upload runs
    // from 5 to 6.
    ASSERT_EQ(layout.bars.size(), std::size(expected));
    for (qsizetype i = 0; i < layout.bars.size(); ++i) {
        const DataUsageChart::Bar &bar = layout.bars[i];
        EXPECT_EQ(bar.label, QString::fromLatin1(expected[i].label)) << i;
        EXPECT_EQ(bar.series, expected[i].series) << i;
        EXPECT_EQ(bar.from, expected[i].from) << i;
        EXPECT_EQ(bar.to, expected[i].to) << i;
        EXPECT_EQ(bar.slot, int(layout.categories.indexOf(bar.label))) << i;
    }
    // The top must cover the tallest stack, Mon's 19.
    EXPECT_GE(layout.top, 19);
    EXPECT_FALSE(layout.capLevel.has_value());
}

TEST(DataUsageChart, BarsTicksAndLabelsInPlotPixels)
{
    // 4 MB down and 1 MB up on Thursday and 8 MB down on Monday give two week slots and a top of
    // 8.
    ViewFixture v({record(midnight(2026, 5, 14), {{en0, 4'000'000, 1'000'000}}),
                   record(midnight(2026, 5, 18), {{en0, 8'000'000, 0}})});
    v.vm.setRange(Range::Week);
    // Before the view has a plot, everything sits at 0.
    EXPECT_EQ(v.vm.bars().first().width, 0);

    // A new plot moves only the pixels: a view sizing its plot by the tick
    // labels must not hear `changed` from its own size.
    QSignalSpy changed(&v.vm, &DataUsageViewModel::changed);
    QSignalSpy moved(&v.vm, &DataUsageViewModel::geometryChanged);
    v.vm.setPlotSize(QSizeF(400, 200));
    EXPECT_EQ(changed.count(), 0);
    // setPlotSize emits only geometryChanged, once, so a view that resizes its plot to fit the
    // tick labels does not start a loop through changed.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(v.vm.yTickLabels(), (QStringList{QStringLiteral("0 MB"), QStringLiteral("2 MB"), QStringLiteral("4 MB"),
                                               QStringLiteral("6 MB"), QStringLiteral("8 MB")}));
    EXPECT_EQ(v.vm.yTop(), 8); // 8 MB in steps of 2
    const QList<DataUsagePlacedBar> bars = v.vm.bars();
    ASSERT_EQ(bars.size(), 4);
    auto rect = [&](int i) {
        const DataUsagePlacedBar &m = bars.at(i);
        return std::tuple{m.series, m.x, m.y, m.width, m.height};
    };
    // Two slots of 200 px; bars 64 px wide (0.6 of a slot, at most 64), centred.
    EXPECT_EQ(rect(0), (std::tuple{QStringLiteral("download"), 68.0, 100.0, 64.0, 100.0}));
    EXPECT_EQ(rect(1), (std::tuple{QStringLiteral("download"), 268.0, 0.0, 64.0, 200.0}));
    EXPECT_EQ(rect(2), (std::tuple{QStringLiteral("upload"), 68.0, 75.0, 64.0, 25.0}));
    EXPECT_EQ(rect(3), (std::tuple{QStringLiteral("upload"), 268.0, 0.0, 64.0, 0.0}));

    const QList<DataUsagePlacedTick> ticks = v.vm.yTicks();
    ASSERT_EQ(ticks.size(), 5);
    // y grows downward: the 0 tick sits on the plot's bottom edge and the top tick at 0.
    EXPECT_EQ(ticks.first().y, 200);
    EXPECT_EQ(ticks.last().y, 0);
    EXPECT_EQ(ticks.at(2).label, QStringLiteral("4 MB"));

    const QList<DataUsageSlotLabel> xs = v.vm.xLabels();
    ASSERT_EQ(xs.size(), 2);
    EXPECT_EQ(xs.at(0).label, QStringLiteral("Thu"));
    // An x label sits at its slot's centre, and the second slot's centre is 200 + 100 = 300.
    EXPECT_EQ(xs.at(1).x, 300);

    // Thirty-one day numbers in a narrow plot: labels thin out, the first stays.
    EXPECT_EQ(DataUsageChart::labelStride(31, 2, 620), 1);
    // Thirty-one labels fit in 620 px at every slot, but not in 200 px. A count of 0 still gives a
    // stride of 1, never 0.
    EXPECT_GT(DataUsageChart::labelStride(31, 2, 200), 1);
    EXPECT_EQ(DataUsageChart::labelStride(0, 2, 200), 1);
}
