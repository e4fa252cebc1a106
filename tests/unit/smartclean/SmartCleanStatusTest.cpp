#include "SmartCleanRecords.h"

#include "Pages/SmartClean/SmartCleanStatus.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The banner's rule over the ways a page reaches it: a failed clean, the
// close button, the start of the next run.
TEST(SmartCleanStatus, BannerShowsWhileTheErrorIsSetAndHasAMessage)
{
    enum class Step { Fail, FailWithoutWords, Close, Reopen, RunStarts };
    using enum Step;
    const QString text = QStringLiteral("Failed to delete a: denied");
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        bool hasError;
        std::optional<QString> message;
        bool banner;
    };
    for (const Case &c : {
             Case{"nothing yet", {}, false, std::nullopt, false},
             Case{"a failed clean", {Fail}, true, text, true},
             Case{"closed: the message stays", {Fail, Close}, false, text, false},
             Case{"closed and set again", {Fail, Close, Reopen}, true, text, true},
             Case{"a failure with no words still shows", {FailWithoutWords}, true, QString(), true},
             Case{"set with no message", {Reopen}, true, std::nullopt, false},
             Case{"the next run clears both", {Fail, RunStarts}, false, std::nullopt, false},
             Case{"a run, then a new failure", {Fail, RunStarts, Fail}, true, text, true},
         }) {
        SmartCleanStatus status;
        for (const Step step : c.steps) {
            switch (step) {
            case Fail: status.fail(text); break;
            case FailWithoutWords: status.fail(QString()); break;
            case Close: status.setHasError(false); break;
            case Reopen: status.setHasError(true); break;
            case RunStarts: status.clearError(); break;
            }
        }
        EXPECT_EQ(status.hasError(), c.hasError) << c.name;
        EXPECT_EQ(status.errorMessage(), c.message) << c.name;
        EXPECT_EQ(status.showsErrorBanner(), c.banner) << c.name;
    }
}

// A view that follows hasError reads the message it shows: when a failure
// sets hasError the message is already there, and when a run clears it the
// banner is already down.
TEST(SmartCleanStatus, BannerFollowersSeeAMatchingMessage)
{
    SmartCleanStatus status;
    std::vector<std::optional<QString>> seen;
    QObject::connect(&status, &SmartCleanStatus::hasErrorChanged, [&] { seen.push_back(status.errorMessage()); });
    status.fail(QStringLiteral("denied"));
    status.clearError();
    EXPECT_EQ(seen, (std::vector<std::optional<QString>>{QStringLiteral("denied"), QStringLiteral("denied")}));
    EXPECT_FALSE(status.showsErrorBanner());
}

TEST(SmartCleanStatus, ScanRecordHoldsItsMomentAndTheItemsTotal)
{
    SmartCleanStatus status;
    EXPECT_FALSE(status.lastScanDate().has_value());
    EXPECT_EQ(status.lastScanTotalBytes(), 0);

    const QDateTime first(QDate(2026, 12, 1), QTime(9, 30));
    status.recordScan(
        {item(CleanCategory::Logs, {file("a", 600, SafetyLevel::Safe)}),
         item(CleanCategory::Downloads, {file("b", 120, SafetyLevel::Caution), file("c", 35, SafetyLevel::Unsafe)})},
        first);
    EXPECT_EQ(status.lastScanDate(), std::optional<QDateTime>(first));
    EXPECT_EQ(status.lastScanTotalBytes(), 755);

    // A scan that found nothing is still a scan: its moment, and 0.
    const QDateTime second = first.addSecs(60);
    status.recordScan({}, second);
    EXPECT_EQ(status.lastScanDate(), std::optional<QDateTime>(second));
    EXPECT_EQ(status.lastScanTotalBytes(), 0);
}
