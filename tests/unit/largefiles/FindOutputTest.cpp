/*
 * Tests byte-level reading of find's -print0 output. NulRecordParser splits a NUL-separated stream
 * into records however it is chunked. decodeStrictUtf8 yields text only for valid UTF-8.
 * FindLiveReader feeds chunks to such a parsing and hands back a progress report of the last
 * complete path and the count. It reports only after a completed path, and only once more than 200
 * ms have passed since its last report.
 */
#include "Platform/StrictUtf8.h"
#include "Services/LargeFiles/FindLiveReader.h"
#include "Services/LargeFiles/NulRecordParser.h"

#include <gtest/gtest.h>

#include <optional>

using namespace std::literals;

namespace {

// Takes the size explicitly so embedded NULs stay in the array; a C-string constructor would stop
// at the first one.
QByteArray bytes(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// cuts are ascending offsets into stream. Each chunk runs from the previous cut to this one, and
// the rest follows the last cut.
QList<QByteArray> parseInChunks(const QByteArray &stream, const QList<qsizetype> &cuts)
{
    NulRecordParser parser;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        parser.feed(QByteArrayView(stream).sliced(from, cut - from));
        from = cut;
    }
    parser.feed(QByteArrayView(stream).sliced(from));
    return parser.finish();
}

} // namespace

TEST(NulRecordParser, RecordsSurviveAnyCutOfTheStream)
{
    // A record with a newline, one that is not UTF-8, an empty record (two
    // NULs in a row) and a last record without its NUL.
    const QByteArray stream = bytes("/a/one\0/a/two\nlines.mp4\0/a/\xff\xfe.png\0\0/a/last\0/a/tail"sv);
    // The empty record between two NULs is absent, while the unterminated tail is still returned
    // by finish.
    const QList<QByteArray> expected = {bytes("/a/one"), bytes("/a/two\nlines.mp4"), bytes("/a/\xff\xfe.png"),
                                        bytes("/a/last"), bytes("/a/tail")};
    EXPECT_EQ(parseInChunks(stream, {}), expected);
    // Every single cut, and the stream fed one byte at a time.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut)
        EXPECT_EQ(parseInChunks(stream, {cut}), expected) << "cut at " << cut;
    QList<qsizetype> everyByte;
    for (qsizetype i = 1; i < stream.size(); ++i)
        everyByte.append(i);
    EXPECT_EQ(parseInChunks(stream, everyByte), expected);
}

TEST(NulRecordParser, CountsEveryNulAndKnowsTheLastCompleteRecord)
{
    NulRecordParser parser;
    // feed returns how many NULs the chunk held, not how many records it completed.
    EXPECT_EQ(parser.feed(bytes("/a/fir"sv)), 0);
    EXPECT_EQ(parser.lastComplete(), std::nullopt);
    EXPECT_EQ(parser.feed(bytes("st\0/b/sec"sv)), 1);
    EXPECT_EQ(parser.lastComplete(), bytes("/a/first"));
    EXPECT_EQ(parser.feed(bytes("ond\0\0"sv)), 2);
    EXPECT_EQ(parser.nulCount(), 3);
    // lastComplete does show the empty record, although finish leaves it out below.
    EXPECT_EQ(parser.lastComplete(), QByteArray()); // the empty one between the last two NULs
    EXPECT_EQ(parser.feed(QByteArrayView()), 0);
    EXPECT_EQ(parser.finish(), (QList<QByteArray>{bytes("/a/first"), bytes("/b/second")}));
    // Ready for another stream.
    EXPECT_EQ(parser.nulCount(), 0);
    EXPECT_TRUE(parser.finish().isEmpty());
    // Three NULs make three empty records and no result.
    EXPECT_EQ(parser.feed(bytes("\0\0\0"sv)), 3);
    EXPECT_TRUE(parser.finish().isEmpty());
}

TEST(StrictUtf8, RejectsWhatALossyDecodeWouldReplace)
{
    const QList<std::pair<QByteArray, std::optional<QString>>> cases = {
        {bytes("/plain/ascii"), QStringLiteral("/plain/ascii")},
        {bytes("/caf\xc3\xa9"), QStringLiteral("/caf\u00e9")},
        {bytes("\xef\xbb\xbf/bom"), QStringLiteral("\ufeff/bom")},        // kept, not swallowed
        {bytes("/\xf0\x9f\x8e\xac.mov"), QStringLiteral("/\U0001F3AC.mov")},
        {bytes("/bad\xff"), std::nullopt},
        {bytes("/cut\xc3"), std::nullopt},                                   // truncated sequence
        {bytes("/over\xc0\xaf"), std::nullopt},                              // overlong "/"
        {bytes("/sur\xed\xa0\x80"), std::nullopt},                           // encoded surrogate
        {bytes("/latin1\xe9t\xe9"), std::nullopt},
        {QByteArray(), QString()},
    };
    // Empty input decodes to an empty string, not to nullopt.
    for (const auto &[in, out] : cases)
        EXPECT_EQ(decodeStrictUtf8(in), out) << in.toHex().constData();
}

TEST(FindLiveReader, ReportsOnlyAfterACompletedPathAndMoreThan200Ms)
{
    struct Step
    {
        std::string_view chunk;
        qint64 at;
        std::optional<std::pair<const char *, qint64>> report; // text, count
    };
    // The reader starts at t = 1000.
    const QList<Step> steps = {
        {"/h/one\0"sv, 1200, std::nullopt},                   // exactly 0.2 s: not more
        {"/h/two\0/h/thr"sv, 1201, {{"/h/two", 2}}},          // the last complete path
        {"ee"sv, 1600, std::nullopt},                         // nothing completed
        {""sv, 1700, std::nullopt},                           // an empty read
        {"\0"sv, 1700, {{"/h/three", 3}}},                    // completes it
        {"/h/four\0"sv, 1800, std::nullopt},                  // too soon again
        {"/h/\xff\0"sv, 1901, {{"", 5}}},                     // not UTF-8: empty text
        {"/h/six\0/h/seven\0"sv, 2102, {{"/h/seven", 7}}},
    };
    // Start 1000. At 1200 exactly 200 ms passed, so no report. At 1201 it reports "/h/two" with
    // count 2. At 1600 "ee" completes nothing, and at 1700 the NUL completes "/h/three". At 1800
    // only 100 ms passed since 1700. At 1901 the invalid path gives empty text but count 5.
    FindLiveReader reader(1000);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.at);
        const auto report = reader.read(QByteArrayView(step.chunk.data(), qsizetype(step.chunk.size())), step.at);
        ASSERT_EQ(report.has_value(), step.report.has_value());
        if (report) {
            EXPECT_EQ(report->text, QString::fromUtf8(step.report->first));
            EXPECT_EQ(report->count, step.report->second);
        }
    }
    EXPECT_EQ(reader.lastReportMs(), 2102);
    // append adds bytes without reporting or moving lastReportMs; finish still returns all eight
    // paths.
    reader.append(bytes("/h/eight\0"sv));
    EXPECT_EQ(reader.lastReportMs(), 2102);
    EXPECT_EQ(reader.finish().size(), 8);
}
