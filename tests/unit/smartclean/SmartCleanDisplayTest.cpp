#include "Pages/SmartClean/SmartCleanDisplay.h"

#include "CommaLocaleTest.h"

#include <gtest/gtest.h>

namespace {

// Every rule runs under a comma-decimal C locale: the texts keep their points.
using SmartCleanDisplayTest = TestSupport::CommaLocaleTest;

} // namespace

TEST_F(SmartCleanDisplayTest, Texts)
{
    // Percentages round as C's printf does: ties to even on the binary value.
    EXPECT_EQ(SmartCleanDisplay::percentText(0), QStringLiteral("0%"));
    EXPECT_EQ(SmartCleanDisplay::percentText(0.125), QStringLiteral("12%"));
    EXPECT_EQ(SmartCleanDisplay::percentText(0.025), QStringLiteral("2%"));
    EXPECT_EQ(SmartCleanDisplay::percentText(1), QStringLiteral("100%"));

    EXPECT_EQ(SmartCleanDisplay::sizeText(0), QStringLiteral("Zero KB"));
    EXPECT_EQ(SmartCleanDisplay::sizeText(1'500'000), QStringLiteral("1.5 MB"));
    EXPECT_EQ(SmartCleanDisplay::itemCountText(1), QStringLiteral("1 items"));
    EXPECT_EQ(SmartCleanDisplay::itemCountText(12'345), QStringLiteral("12345 items"));
    EXPECT_EQ(SmartCleanDisplay::cleanButtonTitle(0), QStringLiteral("Clean (Zero KB)"));
    EXPECT_EQ(SmartCleanDisplay::cleanButtonTitle(2'500'000'000), QStringLiteral("Clean (2.5 GB)"));
}

TEST_F(SmartCleanDisplayTest, FileSecondLineIsTheDetailElseThePath)
{
    const CleanableFile plain(QStringLiteral("a.log"), QStringLiteral("/l/a.log"), 1, SafetyLevel::Safe);
    const CleanableFile dated(QStringLiteral("b.zip"), QStringLiteral("/d/b.zip"), 1, SafetyLevel::Caution,
                              QStringLiteral("45 days old"));
    const CleanableFile emptyDetail(QStringLiteral("c"), QStringLiteral("/c"), 1, SafetyLevel::Safe, QString());
    EXPECT_EQ(SmartCleanDisplay::fileSecondLine(plain), QStringLiteral("/l/a.log"));
    EXPECT_EQ(SmartCleanDisplay::fileSecondLine(dated), QStringLiteral("45 days old"));
    // A detail that is there but empty is still the detail.
    EXPECT_EQ(SmartCleanDisplay::fileSecondLine(emptyDetail), QString());
}
