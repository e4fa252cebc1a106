/*
 * Drives RamBoosterService::freeUpRAM through its FreeUpSeams, so no real memory is read,
 * allocated or slept on. FakeSystem replays scripted readings and hands out a block pre-filled
 * with 0xAA, so that release can see which bytes freeUpRAM set to 1. The tests fix the order of
 * steps: read, allocate, touch one byte per page, sleep 0.3 s, release, read again. They also
 * check that the result is the rise in free bytes, never negative, and fix the block-size rule and
 * how a concurrent second caller shares the running call's result.
 */
#include "Services/System/RamBoosterService.h"

#include "Gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <vector>

namespace {

using Reading = RamBoosterService::MemoryReading;

Reading reading(quint64 total, quint64 free, std::optional<quint64> kernelAvailable)
{
    Reading r;
    r.info.totalBytes = total;
    r.info.freeBytes = free;
    r.kernelAvailable = kernelAvailable;
    return r;
}

// A memory source that hands out the given readings in turn (the last one
// repeats), and an allocator that records what it was asked for.
struct FakeSystem
{
    // Must hold at least one reading, because readMemory indexes size() - 1.
    std::vector<Reading> readings;
    // Keeps counting past the end of readings, so tests can check how many reads freeUpRAM made.
    std::size_t nextReading = 0;
    bool allocationFails = false;
    std::size_t pageSize = 4096;

    std::vector<std::size_t> requested;
    std::vector<unsigned char> block;
    std::vector<std::size_t> touchedOffsets; // bytes found set when released
    // Cleared by release if any byte is neither 1 nor the 0xAA fill.
    bool untouchedBytesClean = true;
    int releases = 0;
    std::vector<double> sleeps;

    // The seams capture this by pointer, so the FakeSystem must outlive every freeUpRAM call made
    // with them.
    RamBoosterService::FreeUpSeams seams()
    {
        RamBoosterService::FreeUpSeams s;
        s.readMemory = [this] {
            const Reading r = readings[std::min(nextReading, readings.size() - 1)];
            ++nextReading;
            return r;
        };
        // The size is recorded before allocationFails is checked, so a failing allocation still
        // shows the block size freeUpRAM chose.
        s.allocate = [this](std::size_t bytes) -> void * {
            requested.push_back(bytes);
            if (allocationFails)
                return nullptr;
            block.assign(bytes, 0xAA); // "uninitialised" memory
            return block.data();
        };
        // Expects the same pointer and size it handed out, then scans the block: bytes of 1 become
        // touched offsets, and any other non-fill byte spoils untouchedBytesClean.
        s.release = [this](void *p, std::size_t bytes) {
            ++releases;
            EXPECT_EQ(p, block.data());
            EXPECT_EQ(bytes, block.size());
            for (std::size_t i = 0; i < block.size(); ++i) {
                if (block[i] == 1)
                    touchedOffsets.push_back(i);
                else if (block[i] != 0xAA)
                    untouchedBytesClean = false;
            }
        };
        s.sleep = [this](double seconds) { sleeps.push_back(seconds); };
        s.pageSize = pageSize;
        return s;
    }
};

} // namespace

TEST(FreeUpRAM, TouchesOneByteInEveryPageAndReturnsTheGain)
{
    FakeSystem fake;
    // 100,000 bytes of memory: the block is 40,000 bytes, ten 4 KiB pages, the
    // last one partial.
    fake.readings = {reading(100'000, 30'000, 90'000), reading(100'000, 34'500, 90'000)};
    // Block is min(0.4 x 100,000, 90,000 - 10,000) = 40,000, and the gain is 34,500 - 30,000 =
    // 4,500.
    EXPECT_EQ(RamBoosterService::freeUpRAM(fake.seams()), 4'500u);

    ASSERT_EQ(fake.requested, (std::vector<std::size_t>{40'000}));
    // Offsets 0, 4096, ..., 36,864 make ten pages; 40,960 would lie past the 40,000-byte block.
    std::vector<std::size_t> expected;
    for (std::size_t offset = 0; offset < 40'000; offset += 4096)
        expected.push_back(offset);
    EXPECT_EQ(fake.touchedOffsets, expected);
    EXPECT_TRUE(fake.untouchedBytesClean);
    EXPECT_EQ(fake.releases, 1);
    EXPECT_EQ(fake.sleeps, (std::vector<double>{0.3}));
    EXPECT_EQ(fake.nextReading, 2u);
}

TEST(FreeUpRAM, NoGainOrLossReturnsZero)
{
    // An equal, lower or zero free-after figure all give 0, and the block is still released each
    // time.
    for (const quint64 after : {30'000u, 29'999u, 0u}) {
        FakeSystem fake;
        fake.readings = {reading(100'000, 30'000, 90'000), reading(100'000, after, 90'000)};
        EXPECT_EQ(RamBoosterService::freeUpRAM(fake.seams()), 0u) << after;
        EXPECT_EQ(fake.releases, 1);
    }
}

TEST(FreeUpRAM, FailingAllocatorReturnsZeroWithoutTouching)
{
    FakeSystem fake;
    fake.allocationFails = true;
    fake.readings = {reading(100'000, 30'000, 90'000), reading(100'000, 90'000, 90'000)};
    // The second reading would show a 60,000-byte gain, so 0 shows that the failure path skips
    // touching, sleeping and releasing.
    EXPECT_EQ(RamBoosterService::freeUpRAM(fake.seams()), 0u);
    EXPECT_EQ(fake.requested.size(), 1u);
    EXPECT_EQ(fake.releases, 0);
    EXPECT_TRUE(fake.sleeps.empty());
}

TEST(FreeUpRAM, BlockIsFortyPercentCappedByKernelHeadroom)
{
    constexpr quint64 GiB = 1ull << 30;
    struct Case
    {
        quint64 total;
        quint64 free;
        std::optional<quint64> kernelAvailable;
        std::optional<std::size_t> block; // nullopt: nothing is allocated
    };
    const Case cases[] = {
        // 0.4 x 17,179,869,184, truncated.
        {16 * GiB, 1 * GiB, 16 * GiB, 6'871'947'673},
        // 4 GiB available less a tenth of 16 GiB (1,717,986,918).
        {16 * GiB, 1 * GiB, 4 * GiB, 4 * GiB - 1'717'986'918},
        // Exactly the reserve left, or less: nothing.
        {16 * GiB, 1 * GiB, 1'717'986'918, std::nullopt},
        {16 * GiB, 1 * GiB, 1 * GiB, std::nullopt},
        // No MemAvailable: the available pools stand in (here 3 GiB free).
        {16 * GiB, 3 * GiB, std::nullopt, 3 * GiB - 1'717'986'918},
        // Unreadable statistics.
        {0, 0, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        // Labels each case by its MemAvailable figure, or 0 when it is absent.
        SCOPED_TRACE(c.kernelAvailable.value_or(0));
        FakeSystem fake;
        fake.allocationFails = true; // never claim gigabytes in a test
        fake.readings = {reading(c.total, c.free, c.kernelAvailable)};
        EXPECT_EQ(RamBoosterService::freeUpRAM(fake.seams()), 0u);
        if (c.block) {
            EXPECT_EQ(fake.requested, (std::vector<std::size_t>{*c.block}));
        } else {
            EXPECT_TRUE(fake.requested.empty());
        }
    }
}

TEST(FreeUpRAM, ConcurrentCallerWaitsForTheRunningOne)
{
    Gate gate;

    FakeSystem first;
    first.readings = {reading(100'000, 10'000, 90'000), reading(100'000, 12'345, 90'000)};
    RamBoosterService::FreeUpSeams firstSeams = first.seams();
    const auto allocate = firstSeams.allocate;
    // Blocks the first caller at the gate inside allocate, holding its free-up mid-run.
    firstSeams.allocate = [&, allocate](std::size_t bytes) {
        gate.pass();
        return allocate(bytes);
    };

    FakeSystem second;
    second.readings = {reading(100'000, 10'000, 90'000), reading(100'000, 99'000, 90'000)};

    auto a = std::async(std::launch::async, [&] { return RamBoosterService::freeUpRAM(firstSeams); });
    gate.waitForEntered(1);
    auto b = std::async(std::launch::async, [&] { return RamBoosterService::freeUpRAM(second.seams()); });
    // Waits until the second call has registered as a waiter, so opening the gate cannot let the
    // first finish before the second arrives.
    while (RamBoosterService::freeUpWaiters() == 0)
        std::this_thread::yield();
    gate.open();

    EXPECT_EQ(a.get(), 2'345u);
    // The waiter returns the first run's gain, 12,345 - 10,000, without reading or allocating
    // through its own seams.
    EXPECT_EQ(b.get(), 2'345u);
    EXPECT_TRUE(second.requested.empty());
    EXPECT_EQ(second.nextReading, 0u);
    EXPECT_EQ(RamBoosterService::freeUpWaiters(), 0);

    // Once done, the next caller runs its own free-up.
    EXPECT_EQ(RamBoosterService::freeUpRAM(second.seams()), 89'000u);
}
