/*
 * Checks how RamBoosterService::readMemory and getMemoryInfo turn a meminfo file and a
 * pressure/memory stall file under a given root into a MemoryInfo plus the optional MemAvailable
 * figure, and how MemInfo's lower-level readers parse single lines. Each test points the readers
 * at a memory fixture directory or at a FixtureTree written on the spot, and compares the kernel's
 * kB figures as bytes. The MemoryModels tests pin the derived figures: available is the sum of the
 * free, inactive, speculative, purgeable and external pools, and used is the total less that,
 * floored at zero. Missing or unreadable statistics yield an all-zero snapshot at Normal pressure.
 */
#include "Models/MemoryModels.h"
#include "Platform/MemInfo.h"
#include "Services/System/RamBoosterService.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::FixtureTree;
using TestSupport::fixturePath;

namespace {

// Meminfo values are in kB; multiplying by 1024 gives the bytes the readers report.
constexpr quint64 KiB = 1024;

// Names a directory under the memory/ fixtures, used as the root in which readMemory looks for
// meminfo.
QString memoryFixture(const char *name)
{
    return fixturePath(QStringLiteral("memory/") + QLatin1String(name));
}

} // namespace

TEST(MemInfo, RealMeminfoMapsEveryField)
{
    const RamBoosterService::MemoryReading r = RamBoosterService::readMemory(memoryFixture("meminfo-real"));
    const MemoryInfo &m = r.info;
    EXPECT_EQ(m.totalBytes, 24682172 * KiB);
    EXPECT_EQ(m.freeBytes, 23569988 * KiB);
    EXPECT_EQ(m.activeBytes, (92 + 364912) * KiB);             // Active(anon) + Inactive(anon)
    EXPECT_EQ(m.inactiveBytes, 222772 * KiB);                  // Inactive(file)
    EXPECT_EQ(m.externalBytes, 194940 * KiB);                  // Active(file)
    EXPECT_EQ(m.purgeableBytes, 103368 * KiB);                 // SReclaimable
    EXPECT_EQ(m.wiredBytes, (22176 + 35460 + 3284 + 3624) * KiB);
    EXPECT_EQ(m.compressedBytes, 0u);
    EXPECT_EQ(m.speculativeBytes, 0u);
    EXPECT_EQ(m.pressureLevel, MemoryPressureLevel::Normal);
    ASSERT_TRUE(r.kernelAvailable);
    EXPECT_EQ(*r.kernelAvailable, 23830168 * KiB);
    EXPECT_LE(m.availableBytes(), m.totalBytes);
    // getMemoryInfo gives the same snapshot as readMemory's info part for the same root.
    EXPECT_EQ(RamBoosterService::getMemoryInfo(memoryFixture("meminfo-real")), m);
}

TEST(MemInfo, ReorderedFieldsAreFoundByKey)
{
    const RamBoosterService::MemoryReading r = RamBoosterService::readMemory(memoryFixture("meminfo-reordered"));
    const MemoryInfo &m = r.info;
    EXPECT_EQ(m.totalBytes, 2000000 * KiB);
    EXPECT_EQ(m.freeBytes, 700000 * KiB);
    EXPECT_EQ(m.activeBytes, 130000 * KiB);
    EXPECT_EQ(m.inactiveBytes, 300000 * KiB);
    EXPECT_EQ(m.externalBytes, 200000 * KiB);
    EXPECT_EQ(m.purgeableBytes, 50000 * KiB);
    EXPECT_EQ(m.wiredBytes, 2000 * KiB);
    EXPECT_EQ(m.compressedBytes, 2048 * KiB);
    EXPECT_EQ(r.kernelAvailable, std::optional<quint64>(1500000 * KiB));
    EXPECT_LE(m.availableBytes(), m.totalBytes);
}

TEST(MemInfo, KernelWithoutMemAvailable)
{
    const RamBoosterService::MemoryReading r = RamBoosterService::readMemory(memoryFixture("meminfo-no-available"));
    EXPECT_FALSE(r.kernelAvailable);
    EXPECT_EQ(r.info.totalBytes, 1021580 * KiB);
    // Without MemAvailable, available is the sum of the pools read from the file.
    EXPECT_EQ(r.info.availableBytes(), (101236 + 241208 + 99744 + 207132) * KiB);
    EXPECT_EQ(r.info.compressedBytes, 0u); // no Zswap line
}

TEST(MemInfo, AvailablePoolsNeverExceedTotal)
{
    // MemFree 600 + Inactive(file) 300 + SReclaimable 200 + Active(file) 100 of
    // 1000 kB: the pools are clipped in order; malformed lines are skipped.
    const RamBoosterService::MemoryReading r = RamBoosterService::readMemory(memoryFixture("meminfo-overfull"));
    // Free 600 and Inactive(file) 300 fit, SReclaimable is cut from 200 to the 100 left, and
    // Active(file) to 0, so available equals the total exactly.
    EXPECT_EQ(r.info.totalBytes, 1000 * KiB);
    EXPECT_EQ(r.info.freeBytes, 600 * KiB);
    EXPECT_EQ(r.info.inactiveBytes, 300 * KiB);
    EXPECT_EQ(r.info.purgeableBytes, 100 * KiB);
    EXPECT_EQ(r.info.externalBytes, 0u);
    EXPECT_EQ(r.info.availableBytes(), r.info.totalBytes);
    EXPECT_EQ(r.kernelAvailable, std::optional<quint64>(1000 * KiB));

    const auto fields = MemInfo::readFields(memoryFixture("meminfo-overfull"));
    ASSERT_TRUE(fields);
    // The lines named Broken and Weird are malformed and leave no entry in the field map.
    EXPECT_FALSE(fields->contains("Broken"));
    EXPECT_FALSE(fields->contains("Weird"));
}

TEST(MemInfo, UnreadableOrMissingGivesZerosAndNormal)
{
    FixtureTree empty;
    // An unreadable meminfo, an empty directory and a path that does not exist must all yield the
    // same neutral snapshot.
    for (const QString &root : {memoryFixture("meminfo-unreadable"), empty.path(),
                                QStringLiteral("/nonexistent/proc")}) {
        SCOPED_TRACE(root.toStdString());
        const RamBoosterService::MemoryReading r = RamBoosterService::readMemory(root);
        EXPECT_EQ(r.info, MemoryInfo{});
        EXPECT_FALSE(r.kernelAvailable);
        EXPECT_EQ(r.info.pressureLevel, MemoryPressureLevel::Normal);
        // With a total of 0 the used fraction is reported as 0.0, with no division.
        EXPECT_EQ(r.info.usedFraction(), 0.0);
    }

    // Without the statistics the level is Normal even when the stall figures
    // say otherwise: the snapshot as a whole is the neutral one.
    FixtureTree stalled;
    stalled.write(QStringLiteral("pressure/memory"), "some avg10=95.00 avg60=90.00 avg300=80.00 total=1\n");
    const RamBoosterService::MemoryReading r = RamBoosterService::readMemory(stalled.path());
    EXPECT_EQ(r.info, MemoryInfo{});
    EXPECT_EQ(r.info.pressureLevel, MemoryPressureLevel::Normal);
}

TEST(MemInfo, PressureLevelFromStallFile)
{
    struct Case
    {
        QByteArray content;
        MemoryPressureLevel level;
    };
    // The level follows the avg10 figure of the some line: below 10 is Normal, 10 up to 30 is
    // Warning, 30 up to 60 is Critical, and 60 and above is Urgent; an unparsable or missing
    // figure gives Normal.
    const Case cases[] = {
        {"some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n",
         MemoryPressureLevel::Normal},
        {"some avg10=9.99 avg60=0.00 avg300=0.00 total=1\n", MemoryPressureLevel::Normal},
        {"some avg10=10.00 avg60=0.00 avg300=0.00 total=1\n", MemoryPressureLevel::Warning},
        {"some avg10=29.99 avg60=0.00 avg300=0.00 total=1\n", MemoryPressureLevel::Warning},
        {"some avg10=30.00 avg60=0.00 avg300=0.00 total=1\n", MemoryPressureLevel::Critical},
        {"some avg10=59.99 avg60=0.00 avg300=0.00 total=1\n", MemoryPressureLevel::Critical},
        {"some avg10=60.00 avg60=0.00 avg300=0.00 total=1\n", MemoryPressureLevel::Urgent},
        {"some avg10=100.00 avg60=0.00 avg300=0.00 total=1\n", MemoryPressureLevel::Urgent},
        // "full" must not be taken for "some".
        {"full avg10=90.00 avg60=0.00 avg300=0.00 total=1\nsome avg10=1.00 avg60=0 avg300=0 total=1\n",
         MemoryPressureLevel::Normal},
        {"full avg10=90.00 avg60=0.00 avg300=0.00 total=1\n", MemoryPressureLevel::Normal},
        {"some avg10=nan avg60=0.00\n", MemoryPressureLevel::Normal},
        {"some avg10= avg60=95.00\n", MemoryPressureLevel::Normal},
        {"", MemoryPressureLevel::Normal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        FixtureTree proc;
        // A minimal meminfo with a nonzero total is needed, because without statistics the level
        // stays Normal whatever the stall file says.
        proc.write(QStringLiteral("meminfo"), "MemTotal: 1000 kB\nMemFree: 10 kB\n");
        proc.write(QStringLiteral("pressure/memory"), c.content);
        EXPECT_EQ(RamBoosterService::getMemoryInfo(proc.path()).pressureLevel, c.level);
    }
}

TEST(MemoryModels, PressureLevelRawValues)
{
    // Raw values 1 to 4 map to Normal through Urgent; 0, 5 and negatives give no level.
    EXPECT_FALSE(memoryPressureLevelFromRaw(0));
    EXPECT_FALSE(memoryPressureLevelFromRaw(5));
    EXPECT_FALSE(memoryPressureLevelFromRaw(-1));
    EXPECT_EQ(memoryPressureLevelFromRaw(1), MemoryPressureLevel::Normal);
    EXPECT_EQ(memoryPressureLevelFromRaw(2), MemoryPressureLevel::Warning);
    EXPECT_EQ(memoryPressureLevelFromRaw(3), MemoryPressureLevel::Critical);
    EXPECT_EQ(memoryPressureLevelFromRaw(4), MemoryPressureLevel::Urgent);
}

TEST(MemoryModels, UsedAndAvailableFigures)
{
    MemoryInfo m;
    m.totalBytes = 1000;
    m.freeBytes = 100;
    m.inactiveBytes = 200;
    m.speculativeBytes = 50;
    m.purgeableBytes = 25;
    m.externalBytes = 125;
    m.activeBytes = 999; // not part of available
    // 100 + 200 + 50 + 25 + 125 = 500 available of 1000, so used is 500 and the fraction 0.5.
    EXPECT_EQ(m.availableBytes(), 500u);
    EXPECT_EQ(m.usedBytes(), 500u);
    EXPECT_DOUBLE_EQ(m.usedFraction(), 0.5);

    m.freeBytes = 2000; // a snapshot whose pools exceed the total
    // Available now exceeds the total, so used is floored at 0 instead of wrapping.
    EXPECT_EQ(m.usedBytes(), 0u);
    EXPECT_EQ(m.usedFraction(), 0.0);

    MemoryInfo failed; // statistics unreadable but the total known
    failed.totalBytes = 1000;
    // With the total known but no pools read, nothing counts as available, so the whole total is
    // used.
    EXPECT_EQ(failed.usedFraction(), 1.0);
}

TEST(MemInfo, MalformedLinesAreSkippedAlikeByBothReaders)
{
    FixtureTree proc;
    proc.write(QStringLiteral("meminfo"), "MemTotal:   1000 kB\n"
                                          "MemFree: 100 kB extra\n"
                                          "MemFree: 0x10 kB\n"
                                          " : 5 kB\n"
                                          "Zswap: 7 MB\n"
                                          "Inactive(anon): -5 kB\n"
                                          "Active(anon):\t 3 kB\n"
                                          "Active(anon): 4 kB\r\n"
                                          "HugePages_Total: 2\n"
                                          "no colon here 6 kB\n"
                                          "MemAvailable: 18446744073709551615 kB");
    const auto fields = MemInfo::readFields(proc.path());
    ASSERT_TRUE(fields);
    // Only MemTotal, Active(anon), HugePages_Total and MemAvailable survive; the other lines fail
    // on trailing text, a hex value, an empty key, an MB unit, a negative value or a missing
    // colon.
    EXPECT_EQ(fields->size(), 4);
    EXPECT_EQ(fields->value("HugePages_Total"), 2u); // no unit: kept as written
    const auto counters = MemInfo::readCounters(proc.path());
    ASSERT_TRUE(counters);
    const MemInfo::Counters fromFields = MemInfo::countersFromFields(*fields);
    // The reader that parses the file directly and the one built from the parsed map must agree on
    // every counter checked.
    for (const MemInfo::Counters &c : {*counters, fromFields}) {
        EXPECT_EQ(c.total, 1000 * KiB);
        EXPECT_EQ(c.active, 4 * KiB); // the later line wins
        // Both MemFree lines are rejected, so free stays 0.
        EXPECT_EQ(c.free, 0u);
        EXPECT_EQ(c.compressed, 0u);
        EXPECT_EQ(c.memAvailable, 1000 * KiB); // saturated, then clipped to the total
    }

    // With neither line well formed, not even MemTotal, both readers report no result.
    proc.write(QStringLiteral("meminfo"), "MemTotal 1000 kB\nMemFree: many kB\n");
    EXPECT_FALSE(MemInfo::readFields(proc.path()));
    EXPECT_FALSE(MemInfo::readCounters(proc.path()));
}
