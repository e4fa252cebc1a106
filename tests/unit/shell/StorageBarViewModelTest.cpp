/*
 * Checks that StorageBarViewModel derives its usage text, percent text, fraction and critical flag
 * from the used and capacity byte counts, and that its changed signal fires only when an input
 * takes a new value. Each table case builds a fresh view model, sets used and then capacity, and
 * compares all four outputs, with the raw inputs as the failure label.
 */
#include "Engine/StorageBarViewModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(StorageBarViewModel, TextsPercentAndTheCriticalEdge)
{
    struct Case {
        qint64 used;
        qint64 capacity;
        const char *usage;
        const char *percentText;
        double percent;
        bool critical;
    };
    // Sizes are shown in decimal gigabytes, so 430'000'000'000 of 500'000'000'000 gives "430 GB /
    // 500 GB" and 0.86; that is above 0.85, so the case is critical, while 0.85 exactly is not.
    const Case cases[] = {
        {0, 0, "0 GB / 0 GB", "0%", 0, false},                              // before the first refresh
        {250'000'000'000, 500'000'000'000, "250 GB / 500 GB", "50%", 0.5, false},
        {430'000'000'000, 500'000'000'000, "430 GB / 500 GB", "86%", 0.86, true},
        {425'000'000'000, 500'000'000'000, "425 GB / 500 GB", "85%", 0.85, false}, // exactly 85 % is not above
        {2'500'000'000, 10'000'000'000, "2 GB / 10 GB", "25%", 0.25, false},      // C rounding: 2.5 -> 2
        {3'500'000'000, 7'000'000'000, "4 GB / 7 GB", "50%", 0.5, false},         // and 3.5 -> 4
        {125'000'000, 1'000'000'000, "0 GB / 1 GB", "12%", 0.125, false},          // 12.5 -> 12
        {5'000'000'000, 0, "5 GB / 0 GB", "0%", 0, false},                   // no capacity: 0, not a division
    };
    for (const auto &c : cases) {
        StorageBarViewModel vm;
        vm.setUsed(c.used);
        vm.setCapacity(c.capacity);
        const auto label = QStringLiteral("%1 of %2").arg(c.used).arg(c.capacity).toStdString();
        EXPECT_EQ(vm.usageText(), QString::fromUtf8(c.usage)) << label;
        EXPECT_EQ(vm.percentText(), QString::fromUtf8(c.percentText)) << label;
        EXPECT_DOUBLE_EQ(vm.percent(), c.percent) << label;
        EXPECT_EQ(vm.isCritical(), c.critical) << label;
    }
    // The limit is strictly above 0.85, so even the smallest amount past it counts as critical.
    EXPECT_TRUE(StorageBarViewModel::isCriticalPercent(0.8500001));
}

TEST(StorageBarViewModel, AnnouncesChangesOfItsInputsOnly)
{
    StorageBarViewModel vm;
    QSignalSpy spy(&vm, &StorageBarViewModel::changed);
    vm.setUsed(1);
    vm.setCapacity(2);
    // The capacity is already 2, so this call must not signal; the two signals come from the two
    // real changes.
    vm.setCapacity(2);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(vm.percentText(), QStringLiteral("50%"));
}
