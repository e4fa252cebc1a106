#pragma once

#include <QString>

class NetworkUsageStore;

// The monthly data-cap check: after each recorded sample, compares this
// month's downloaded bytes with the store's cap and announces 80 % and then
// 100 % once each.
class DataUsageCap
{
public:
    // Whatever posts the notices (the desktop notifier, or a fake in tests).
    class Notifier
    {
    public:
        virtual ~Notifier() = default;
        // Posts one notice and returns without waiting for it to be shown.
        virtual void notify(const QString &title, const QString &body) = 0;
    };

    // Runs one check on the main thread. With a cap above 0 bytes, this month's
    // download total (upload not counted) at or above 80 % of it while 80 is not
    // yet announced, or else at or above 100 % while 100 is not, posts
    // "Data Usage <threshold>%" / "You've used <percent>% of your <cap> GB
    // monthly cap." through `notifier` (DataUsageNotifier::shared() when null,
    // created only when a notice is due), remembers the threshold in the store
    // and saves at once. At most one notice per call, 80 before 100. A check in
    // another calendar month than the last notice starts from nothing announced.
    // A store that is not the recorder never notifies. Returns the threshold
    // posted (80 or 100), or 0 when nothing was posted.
    static int check(NetworkUsageStore &store, Notifier *notifier = nullptr);

    // The notice texts for `threshold`, `percent` of the cap and a cap of `capGB`
    // (both numbers truncated toward zero).
    static QString title(int threshold);
    static QString body(double percent, double capGB);
};
