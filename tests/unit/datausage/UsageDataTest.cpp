/*
 * Checks that UsageData encodes to byte-exact JSON with a fixed key order and whole numbers
 * printed without a fraction. It also checks that decode accepts or rejects a document as a whole
 * and fills an error text when it rejects one. A fixture must survive decode then encode
 * unchanged. UsageTime conversions against the 2001-01-01 UTC reference are checked last.
 */
#include "Models/UsageData.h"
#include "TestSupport.h"

#include <QFile>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The largest quint64 is 18446744073709551615, and no double can hold it, so it must come out
// digit for digit in the JSON.
constexpr quint64 kMax = ~quint64(0);

QByteArray readFixture(const QString &name)
{
    QFile f(TestSupport::fixturePath(QStringLiteral("usage/") + name));
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros need a void function; a
    // missing fixture yields an empty array that the caller's later checks then reject.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

} // namespace

TEST(UsageData, DefaultsEncodeToTheExactEmptyDocument)
{
    // Key order is fixed, and dataCapGB, being unset, is left out rather than written as null.
    EXPECT_EQ(UsageData().encode(),
              QByteArray(R"({"dailyRecords":[],"lastCountersDown":{},"lastCountersUp":{},)"
                         R"("lastPollDate":-63114076800,"lastNotifiedPercent":0})"));
}

TEST(UsageData, EncodesWholeNumbersWithoutFractionAndSplitsCounters)
{
    UsageData data;
    DailyUsage day(796694400);
    day.uploadByInterface.insert(QStringLiteral("en0"), 12); // only sent: no download entry
    data.dailyRecords.append(day);
    // A CounterPair is {down, up}; encode splits this one map into lastCountersDown and
    // lastCountersUp by interface name.
    data.lastCounters.insert(QStringLiteral("en0"), {kMax, 5});
    data.lastPollDate = 796694415.125;
    data.dataCapGB = 50;
    data.lastNotifiedPercent = 80;
    // The day still writes an empty downloadByInterface object, and 796694415.125 prints exactly
    // because 0.125 is a binary fraction.
    EXPECT_EQ(data.encode(),
              QByteArray(R"({"dailyRecords":[{"date":796694400,"downloadByInterface":{},"uploadByInterface":{"en0":12}}],)"
                         R"("lastCountersDown":{"en0":18446744073709551615},"lastCountersUp":{"en0":5},)"
                         R"("lastPollDate":796694415.125,"dataCapGB":50,"lastNotifiedPercent":80})"));

    MonthlyUsage month{2026, 3, kMax, 1};
    EXPECT_EQ(month.toJson(), QByteArray(R"({"year":2026,"month":3,"totalDownload":18446744073709551615,"totalUpload":1})"));
}

TEST(UsageData, LargestByteCountsAndFractionalDatesRoundTripUnchanged)
{
    // The fixture must already be in encode's exact form, since the last check compares bytes.
    const QByteArray file = readFixture(QStringLiteral("max-values.json"));
    const auto data = UsageData::decode(file);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->dailyRecords.size(), 2);
    EXPECT_EQ(data->dailyRecords[0].downloadByInterface.value(QStringLiteral("en0")), kMax);
    EXPECT_EQ(data->dailyRecords[1].date, 796780800.5);
    EXPECT_EQ(data->dataCapGB, 7.5);
    EXPECT_EQ(data->encode(), file);
}

// One decode row: name becomes the gtest case suffix, and ok says whether decode must succeed.
struct DecodeCase
{
    const char *name;
    const char *json;
    bool ok;
};

class UsageDataDecode : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(UsageDataDecode, AcceptsOrRejectsTheWholeDocument)
{
    const DecodeCase &c = GetParam();
    QString error;
    const auto data = UsageData::decode(QByteArray(c.json), &error);
    EXPECT_EQ(data.has_value(), c.ok) << c.json << " error: " << error.toStdString();
    if (!c.ok) {
        EXPECT_FALSE(error.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageDataDecode,
    ::testing::Values(
        DecodeCase{"OnlyDailyRecords", R"({"dailyRecords":[]})", true},
        DecodeCase{"EmptyObject", R"({})", true},
        DecodeCase{"NullsMeanAbsent", R"({"dailyRecords":null,"lastCountersDown":null,"lastPollDate":null,"dataCapGB":null,"lastNotifiedPercent":null})", true},
        DecodeCase{"UnknownKeysIgnored", R"({"somethingElse":[1,2],"lastNotifiedPercent":100})", true},
        DecodeCase{"WholeFloatByteCount", R"({"lastCountersDown":{"en0":7.0}})", true},
        DecodeCase{"DayWithoutUpload", R"({"dailyRecords":[{"date":1,"downloadByInterface":{}}]})", false},
        DecodeCase{"DayWithNullDate", R"({"dailyRecords":[{"date":null,"downloadByInterface":{},"uploadByInterface":{}}]})", false},
        DecodeCase{"DayDateAsText", R"({"dailyRecords":[{"date":"1","downloadByInterface":{},"uploadByInterface":{}}]})", false},
        DecodeCase{"NegativeByteCount", R"({"dailyRecords":[{"date":1,"downloadByInterface":{"en0":-1},"uploadByInterface":{}}]})", false},
        DecodeCase{"FractionalByteCount", R"({"lastCountersUp":{"en0":1.5}})", false},
        DecodeCase{"ByteCountBeyond64Bits", R"({"lastCountersDown":{"en0":18446744073709551616}})", false},
        DecodeCase{"NullByteCount", R"({"lastCountersDown":{"en0":null}})", false},
        DecodeCase{"PercentAsText", R"({"lastNotifiedPercent":"80"})", false},
        DecodeCase{"CountersAsArray", R"({"lastCountersDown":[]})", false},
        DecodeCase{"TopLevelArray", R"([])", false},
        DecodeCase{"NotJson", R"({"dailyRecords":[)", false},
        DecodeCase{"EmptyFile", "", false},
        DecodeCase{"WhiteSpaceAround", " \n{}\t\r\n ", true},
        DecodeCase{"TextAfterTheDocument", R"({"dailyRecords":[]} x)", false},
        DecodeCase{"SecondDocument", R"({}{})", false}),
    [](const ::testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });

TEST(UsageData, ANulByteOutsideTheValueFailsTheRead)
{
    // The parser takes a NUL for the end of its input: what follows would be
    // silently dropped and then overwritten at the next save.
    for (const QByteArray &json : {QByteArray("{\"dailyRecords\":[]}\0{\"x\":1}", 26),
                                   QByteArray("{}\0", 3), QByteArray("{} \0 ", 5)}) {
        QString error;
        // The input is printed as hex because the raw bytes hold a NUL that would cut a printed C
        // string short.
        EXPECT_FALSE(UsageData::decode(json, &error)) << json.toHex().constData();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(UsageData, DecodeRebuildsCountersFromTheDownMapAndDropsANullCap)
{
    const auto data = UsageData::decode(
        R"({"dailyRecords":[],"lastCountersDown":{"en0":7},"lastCountersUp":{"en1":5},"dataCapGB":null})");
    ASSERT_TRUE(data);
    // Entries come from the down map only: en1, found only in the up map, is dropped, and en0 gets
    // an up count of 0.
    ASSERT_EQ(data->lastCounters.size(), 1);
    EXPECT_EQ(data->lastCounters.value(QStringLiteral("en0")), (UsageData::CounterPair{7, 0}));
    // A null cap decodes as no cap, so re-encoding omits dataCapGB.
    EXPECT_FALSE(data->dataCapGB);
    EXPECT_EQ(data->lastPollDate, UsageTime::distantPast);
    EXPECT_FALSE(data->encode().contains("dataCapGB"));
}

TEST(UsageData, TimeConversionUsesTheReferenceDate)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(UsageTime::fromDateTime(reference), 0.0);
    EXPECT_EQ(UsageTime::toDateTime(86400.5, QTimeZone::utc()),
              QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), QTimeZone::utc()));
    // Milliseconds come out as the nearest double, so the file shows ".001", not ".00099993".
    EXPECT_EQ(UsageTime::fromDateTime(QDateTime::fromMSecsSinceEpoch(1775087412001, QTimeZone::utc())), 796780212.001);
    // 1775087412.005 s since 1970 minus 978307200, the reference date in Unix time, gives
    // 796780212.005.
    EXPECT_EQ(UsageTime::fromDateTime(QDateTime::fromMSecsSinceEpoch(1775087412005, QTimeZone::utc())), 796780212.005);
    // A date edited into the file beyond any calendar gives no moment rather than an overflow.
    for (double bad : {1e300, -1e300, 1e17, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_FALSE(UsageTime::toDateTime(bad, QTimeZone::utc()).isValid()) << bad;
    DailyUsage farAway(1e300);
    EXPECT_FALSE(farAway.dateTime().isValid());
}
