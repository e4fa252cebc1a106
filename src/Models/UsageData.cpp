/*
 * Converts between dates and seconds counted from a fixed reference date, sums byte counts across
 * interfaces, and writes and reads the usage record as JSON. Encoding uses an order-keeping JSON
 * object, so keys come out in a fixed order, and whole numbers are written as integers. Decoding
 * checks the type of every value and treats a missing or null top-level key as absent. On the
 * first problem it returns nullopt with the message in `error`, never partial data.
 */
#include "Models/UsageData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace UsageTime {

double fromDateTime(const QDateTime &moment)
{
    // Whole milliseconds first, one rounding last: the file then shows
    // ".001", not ".00099993".
    constexpr qint64 referenceMSecs = qint64(referenceDateUnixSeconds) * 1000;
    return double(moment.toMSecsSinceEpoch() - referenceMSecs) / 1000.0;
}

QDateTime toDateTime(double seconds, const QTimeZone &zone)
{
    // Dates come from a file a user can edit; beyond 100 million days either
    // side of 1970 no calendar answers, and the integer conversion would overflow.
    constexpr double limitMSecs = 8.64e15;
    // Applies the same reference offset and rounds to whole milliseconds, so a value written by
    // fromDateTime comes back to the same millisecond.
    const double ms = std::round((seconds + referenceDateUnixSeconds) * 1000.0);
    // The test is written as a negated <= so that NaN, which fails every comparison, gives an
    // invalid QDateTime just as an out-of-range value or infinity does.
    if (!(std::abs(ms) <= limitMSecs))
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), zone);
}

} // namespace UsageTime

QDateTime DailyUsage::dateTime() const
{
    // Record dates are read as UTC.
    return UsageTime::toDateTime(date, QTimeZone::utc());
}

quint64 DailyUsage::totalDownload() const
{
    quint64 sum = 0;
    for (quint64 v : downloadByInterface)
        sum += v;
    return sum;
}

quint64 DailyUsage::totalUpload() const
{
    quint64 sum = 0;
    for (quint64 v : uploadByInterface)
        sum += v;
    return sum;
}

namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// A whole-valued double is written as integer digits ("80", "-63114076800"),
// anything else in the shortest form that reads back to the same double.
OrderedJson numberJson(double value)
{
    // The ±9e18 bound keeps the cast inside the int64 range. Example: 80.0 becomes 80 and 80.5
    // stays 80.5. NaN and infinity take the double path, which nlohmann writes as null.
    if (std::isfinite(value) && value == std::trunc(value)
        && value >= -9.0e18 && value <= 9.0e18)
        return OrderedJson(static_cast<std::int64_t>(value));
    return OrderedJson(value);
}

OrderedJson byteMapJson(const QMap<QString, quint64> &map)
{
    OrderedJson object = OrderedJson::object();
    // QMap iterates its keys in sorted order, so the object's keys come out sorted and the output
    // is stable.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object[it.key().toStdString()] = static_cast<std::uint64_t>(it.value());
    return object;
}

struct DecodeError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A null value counts as absent, so a key written as null leaves the field at its default.
bool isAbsent(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null();
}

double numberValue(const Json &value, const std::string &what)
{
    if (!value.is_number())
        throw DecodeError(what + " is not a number");
    // Any kind of number is accepted; integers beyond 2^53 lose precision in the double.
    return value.get<double>();
}

// Byte counts must come back exactly: only non-negative integers qualify (a
// whole float within range is taken too, as it is exact by definition).
quint64 byteCountValue(const Json &value, const std::string &what)
{
    // The parser stores non-negative integer literals as unsigned, so a negative integer such as
    // -1 falls through to the error.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 2^64 itself is excluded, so the cast cannot overflow. 5.0 gives 5, while 5.5 and -0.5
        // fail.
        if (d >= 0 && d < 18446744073709551616.0 && d == std::trunc(d))
            return static_cast<std::uint64_t>(d);
    }
    throw DecodeError(what + " is not an unsigned 64-bit integer");
}

QMap<QString, quint64> byteMapValue(const Json &value, const std::string &what)
{
    if (!value.is_object())
        throw DecodeError(what + " is not an object");
    QMap<QString, quint64> map;
    for (auto it = value.begin(); it != value.end(); ++it)
        map.insert(QString::fromStdString(it.key()), byteCountValue(it.value(), what + "." + it.key()));
    return map;
}

const Json &requiredKey(const Json &object, const char *key, const std::string &where)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        throw DecodeError(where + " lacks \"" + key + "\"");
    return *it;
}

} // namespace

QByteArray MonthlyUsage::toJson() const
{
    OrderedJson object = OrderedJson::object();
    // ordered_json keeps these four keys in the order they are written here.
    object["year"] = year;
    object["month"] = month;
    object["totalDownload"] = static_cast<std::uint64_t>(totalDownload);
    object["totalUpload"] = static_cast<std::uint64_t>(totalUpload);
    return QByteArray::fromStdString(object.dump());
}

QByteArray UsageData::encode() const
{
    OrderedJson days = OrderedJson::array();
    // Records are written in list order, each with its date first and then both maps.
    for (const DailyUsage &day : dailyRecords) {
        OrderedJson object = OrderedJson::object();
        object["date"] = numberJson(day.date);
        object["downloadByInterface"] = byteMapJson(day.downloadByInterface);
        object["uploadByInterface"] = byteMapJson(day.uploadByInterface);
        days.push_back(std::move(object));
    }
    // lastCounters is split into two maps keyed by interface name; decode joins them again.
    QMap<QString, quint64> down, up;
    for (auto it = lastCounters.cbegin(); it != lastCounters.cend(); ++it) {
        down.insert(it.key(), it.value().down);
        up.insert(it.key(), it.value().up);
    }

    OrderedJson root = OrderedJson::object();
    root[keyText(CodingKeys::DailyRecords)] = std::move(days);
    root[keyText(CodingKeys::LastCountersDown)] = byteMapJson(down);
    root[keyText(CodingKeys::LastCountersUp)] = byteMapJson(up);
    root[keyText(CodingKeys::LastPollDate)] = numberJson(lastPollDate);
    // A nullopt cap writes no key at all, which decode reads as absent.
    if (dataCapGB)
        root[keyText(CodingKeys::DataCapGB)] = numberJson(*dataCapGB);
    root[keyText(CodingKeys::LastNotifiedPercent)] = numberJson(lastNotifiedPercent);
    // Names come from QString, so they are valid UTF-8; "replace" only guards
    // against a surprise instead of throwing out of a save.
    return QByteArray::fromStdString(root.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<UsageData> UsageData::decode(const QByteArray &json, QString *error)
{
    try {
        // The parser stops at a NUL as if the input ended there, so bytes after
        // the value would pass unseen. JSON has no place for a raw NUL.
        if (const qsizetype nul = json.indexOf('\0'); nul >= 0)
            throw DecodeError("a NUL byte at offset " + std::to_string(nul));
        // Malformed text makes parse throw. The catch below turns that into nullopt and passes on
        // the parser's message.
        const Json root = Json::parse(json.constBegin(), json.constEnd());
        if (!root.is_object())
            throw DecodeError("the document is not an object");

        UsageData data;
        // A missing or null list leaves no daily records. A present list must be an array of
        // objects.
        if (!isAbsent(root, keyText(CodingKeys::DailyRecords))) {
            const Json &days = root[keyText(CodingKeys::DailyRecords)];
            if (!days.is_array())
                throw DecodeError("dailyRecords is not an array");
            int index = 0;
            for (const Json &day : days) {
                const std::string where = "dailyRecords[" + std::to_string(index++) + "]";
                if (!day.is_object())
                    throw DecodeError(where + " is not an object");
                // Inside a record, the date and both maps are required, and null counts as
                // missing; one bad record fails the whole decode.
                DailyUsage record(numberValue(requiredKey(day, "date", where), where + ".date"));
                record.downloadByInterface = byteMapValue(requiredKey(day, "downloadByInterface", where),
                                                          where + ".downloadByInterface");
                record.uploadByInterface = byteMapValue(requiredKey(day, "uploadByInterface", where),
                                                        where + ".uploadByInterface");
                data.dailyRecords.append(std::move(record));
            }
        }

        // Both counter maps are optional. An interface named only in the down map gets an up count
        // of 0 through value's default.
        QMap<QString, quint64> down, up;
        if (!isAbsent(root, keyText(CodingKeys::LastCountersDown)))
            down = byteMapValue(root[keyText(CodingKeys::LastCountersDown)], keyText(CodingKeys::LastCountersDown));
        if (!isAbsent(root, keyText(CodingKeys::LastCountersUp)))
            up = byteMapValue(root[keyText(CodingKeys::LastCountersUp)], keyText(CodingKeys::LastCountersUp));
        // The down map decides which interfaces exist; names only in the up map are dropped.
        for (auto it = down.cbegin(); it != down.cend(); ++it)
            data.lastCounters.insert(it.key(), CounterPair{it.value(), up.value(it.key(), 0)});

        if (!isAbsent(root, keyText(CodingKeys::LastPollDate)))
            data.lastPollDate = numberValue(root[keyText(CodingKeys::LastPollDate)], keyText(CodingKeys::LastPollDate));
        if (!isAbsent(root, keyText(CodingKeys::DataCapGB)))
            data.dataCapGB = numberValue(root[keyText(CodingKeys::DataCapGB)], keyText(CodingKeys::DataCapGB));
        if (!isAbsent(root, keyText(CodingKeys::LastNotifiedPercent)))
            data.lastNotifiedPercent = numberValue(root[keyText(CodingKeys::LastNotifiedPercent)], keyText(CodingKeys::LastNotifiedPercent));
        return data;
    } catch (const std::exception &e) {
        // `error` may be null when the caller wants only the result.
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}
