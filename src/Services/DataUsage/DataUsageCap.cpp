#include "Services/DataUsage/DataUsageCap.h"

#include "Services/DataUsage/DataUsageNotifier.h"
#include "Services/DataUsage/NetworkUsageStore.h"

#include <cmath>

QString DataUsageCap::title(int threshold)
{
    return QStringLiteral("Data Usage ") + QString::number(threshold) + QLatin1Char('%');
}

QString DataUsageCap::body(double percent, double capGB)
{
    // Whole numbers, truncated; printed from the double so that values beyond
    // the integer range still come out as digits.
    return QStringLiteral("You've used ") + QString::number(std::trunc(percent), 'f', 0)
        + QStringLiteral("% of your ") + QString::number(std::trunc(capGB), 'f', 0)
        + QStringLiteral(" GB monthly cap.");
}

int DataUsageCap::check(NetworkUsageStore &store, Notifier *notifier)
{
    if (!store.isRecorder())
        return 0;
    // Each month's thresholds are announced anew even when the program runs
    // across the month's end.
    store.forgetCapNoticeIfNewMonth();

    const UsageData &data = store.data();
    if (!data.dataCapGB || !(*data.dataCapGB > 0))
        return 0;
    const double capGB = *data.dataCapGB;
    const quint64 downloaded = store.thisMonthTotal().first;

    // Truncated to whole bytes. A cap beyond the 64-bit range (only by editing
    // the file) is used as it stands: converting it would be undefined.
    const double capBytesExact = capGB * 1'000'000'000.0;
    double capBytes = capBytesExact;
    if (capBytesExact < 18446744073709551616.0) {
        const quint64 whole = quint64(capBytesExact);
        if (whole == 0)
            return 0;
        capBytes = double(whole);
    }
    const double percent = double(downloaded) / capBytes * 100.0;

    int threshold = 0;
    if (data.lastNotifiedPercent < 80 && percent >= 80)
        threshold = 80;
    else if (data.lastNotifiedPercent < 100 && percent >= 100)
        threshold = 100;
    if (threshold == 0)
        return 0;

    Notifier &target = notifier ? *notifier : DataUsageNotifier::shared();
    target.notify(title(threshold), body(percent, capGB));
    store.noteCapNotice(threshold);
    return threshold;
}
