#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QTimeZone>

#include <optional>

// Points in time in the usage records are seconds, as a double, since
// 2001-01-01 00:00:00 UTC. The file stores them that way, so keeping the double
// keeps every date exactly as it was read.
namespace UsageTime {

// 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
inline constexpr double referenceDateUnixSeconds = 978307200.0;
// 0001-01-01 00:00:00 UTC (Julian calendar): the default of a time never set.
inline constexpr double distantPast = -63114076800.0;

// Seconds since the reference date of `moment` (millisecond precision).
double fromDateTime(const QDateTime &moment);
// The moment `seconds` after the reference date, shown in `zone`; an invalid
// QDateTime for a value no calendar can show (not finite, or beyond
// 100 million days from 1970).
QDateTime toDateTime(double seconds, const QTimeZone &zone);

} // namespace UsageTime

// The traffic of one local calendar day, per network interface.
class DailyUsage
{
    Q_GADGET
    Q_PROPERTY(QDateTime date READ dateTime)
    Q_PROPERTY(quint64 totalDownload READ totalDownload)
    Q_PROPERTY(quint64 totalUpload READ totalUpload)

public:
    DailyUsage() = default;
    explicit DailyUsage(double date) : date(date) { }

    // Start of the local day the record belongs to (seconds since the reference date).
    double date = 0;
    // Bytes per interface; a name appears only once it had a positive amount that day.
    QMap<QString, quint64> downloadByInterface;
    QMap<QString, quint64> uploadByInterface;

    // `date` as a moment in UTC (invalid for a date no calendar can show).
    QDateTime dateTime() const;
    // Sum of `downloadByInterface` (wraps like any unsigned 64-bit sum).
    quint64 totalDownload() const;
    // Sum of `uploadByInterface`.
    quint64 totalUpload() const;

    friend bool operator==(const DailyUsage &, const DailyUsage &) = default;
};

// One calendar month's totals, made by the store's queries and never stored.
class MonthlyUsage
{
    Q_GADGET
    Q_PROPERTY(int year MEMBER year)
    Q_PROPERTY(int month MEMBER month)
    Q_PROPERTY(quint64 totalDownload MEMBER totalDownload)
    Q_PROPERTY(quint64 totalUpload MEMBER totalUpload)

public:
    int year = 0;
    int month = 0;              // 1 to 12
    quint64 totalDownload = 0;
    quint64 totalUpload = 0;

    // The compact JSON form {"year":..,"month":..,"totalDownload":..,"totalUpload":..}.
    QByteArray toJson() const;

    friend bool operator==(const MonthlyUsage &, const MonthlyUsage &) = default;
};

// The whole persisted data-usage state, and its file format.
class UsageData
{
    Q_GADGET
    Q_PROPERTY(bool hasDataCap READ hasDataCap)
    Q_PROPERTY(double dataCapGB READ dataCapOrZero)
    Q_PROPERTY(double lastNotifiedPercent MEMBER lastNotifiedPercent)
    Q_PROPERTY(int dailyRecordCount READ dailyRecordCount)

public:
    // Raw interface counters at the latest sample.
    struct CounterPair
    {
        quint64 down = 0;
        quint64 up = 0;
        friend bool operator==(const CounterPair &, const CounterPair &) = default;
    };

    // The keys of the top-level JSON object; keyText gives each key's text in
    // the file. Pure; any thread.
    enum class CodingKeys { DailyRecords, LastCountersDown, LastCountersUp, LastPollDate, DataCapGB, LastNotifiedPercent };
    static constexpr const char *keyText(CodingKeys key)
    {
        switch (key) {
        case CodingKeys::DailyRecords: return "dailyRecords";
        case CodingKeys::LastCountersDown: return "lastCountersDown";
        case CodingKeys::LastCountersUp: return "lastCountersUp";
        case CodingKeys::LastPollDate: return "lastPollDate";
        case CodingKeys::DataCapGB: return "dataCapGB";
        case CodingKeys::LastNotifiedPercent: return "lastNotifiedPercent";
        }
        return "";
    }

    // One record per day with samples, in the order they were made.
    QList<DailyUsage> dailyRecords;
    QMap<QString, CounterPair> lastCounters;
    double lastPollDate = UsageTime::distantPast;
    // Monthly cap in decimal gigabytes; none means no cap.
    std::optional<double> dataCapGB;
    // Highest cap threshold (80 or 100) already announced.
    double lastNotifiedPercent = 0;

    bool hasDataCap() const { return dataCapGB.has_value(); }
    double dataCapOrZero() const { return dataCapGB.value_or(0.0); }
    int dailyRecordCount() const { return int(dailyRecords.size()); }

    // The file's document: compact UTF-8 JSON, byte counts as exact integers,
    // whole-valued doubles without a fraction, "dataCapGB" left out when no cap.
    QByteArray encode() const;
    // Decodes a document. Absent or null top-level keys keep their defaults;
    // a wrong JSON type anywhere, a negative or fractional byte count, a day
    // object missing one of its three keys, or anything but white space after
    // the value (a NUL byte included) fails the whole read (nullopt, with the
    // reason in `error` when given). Any thread; never throws.
    static std::optional<UsageData> decode(const QByteArray &json, QString *error = nullptr);

    friend bool operator==(const UsageData &, const UsageData &) = default;
};

Q_DECLARE_METATYPE(DailyUsage)
Q_DECLARE_METATYPE(MonthlyUsage)
Q_DECLARE_METATYPE(UsageData)
