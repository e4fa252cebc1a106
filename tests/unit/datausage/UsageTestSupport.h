/*
 * Helpers for the usage tests: a clock moved by hand, Berlin-time date builders, a DailyUsage
 * builder, and a fixture that points a NetworkUsageStore at a temporary folder with that clock and
 * zone.
 */
#pragma once

#include "Models/UsageData.h"
#include "Services/DataUsage/NetworkUsageStore.h"
#include "TestSupport.h"

#include <QFile>

#include <memory>

namespace UsageTest {

// A clock the test moves by hand.
struct ManualClock
{
    // Shared, so the function handed out later keeps seeing set and advance calls; it holds an
    // invalid QDateTime until set is called.
    std::shared_ptr<QDateTime> current = std::make_shared<QDateTime>();
    void set(const QDateTime &t) { *current = t; }
    // Seconds become whole milliseconds, truncated: 1.5 gives 1500 ms and 0.0004 gives 0.
    void advance(double seconds) { *current = current->addMSecs(qint64(seconds * 1000)); }
    NetworkUsageStore::Clock function() const
    {
        return [c = current] { return *c; };
    }
};

inline QTimeZone berlin()
{
    return QTimeZone("Europe/Berlin");
}

inline QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, const QTimeZone &zone = berlin())
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), zone);
}

// Seconds since the reference date of local midnight of the day in `zone`.
inline double midnight(int y, int m, int d, const QTimeZone &zone = berlin())
{
    return UsageTime::fromDateTime(QDate(y, m, d).startOfDay(zone));
}

inline DailyUsage day(double date, quint64 down, quint64 up = 0, const QString &name = QStringLiteral("en0"))
{
    DailyUsage d(date);
    // Zero counts are left out, so day(d, 0, 5) has no download entry.
    if (down)
        d.downloadByInterface.insert(name, down);
    if (up)
        d.uploadByInterface.insert(name, up);
    return d;
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file reads as empty.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A store in a fixture folder with a manual clock in Berlin time.
struct StoreFixture
{
    TestSupport::FixtureTree tree;
    ManualClock clock;
    QString folder = tree.filePath(QStringLiteral("data/Tidewisp"));

    NetworkUsageStore::Options options() const
    {
        NetworkUsageStore::Options o;
        o.folder = folder;
        // Every store made from these options shares the fixture clock's time.
        o.clock = clock.function();
        o.timeZone = berlin();
        return o;
    }
    std::unique_ptr<NetworkUsageStore> make() const { return std::make_unique<NetworkUsageStore>(options()); }
    QString file() const { return folder + QStringLiteral("/network_usage.json"); }
};

} // namespace UsageTest
