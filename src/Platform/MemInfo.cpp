/*
 * Parses the kernel's memory figures. forEachField walks meminfo text as views, line by line, and
 * hands each valid key and value to a callback. readFields keeps every field in a hash, while
 * readCounters keeps only the thirteen keys countersFrom needs. Both paths share countersFrom's
 * mapping through get/has lookups.
 */
#include "Platform/MemInfo.h"

#include "Platform/KernelFile.h"

#include <QList>

#include <QByteArrayView>

#include <algorithm>
#include <charconv>
#include <cmath>

#include <unistd.h>

namespace MemInfo {

namespace {

// Clamps instead of wrapping: a = UINT64_MAX - 1 and b = 5 gives a > UINT64_MAX - 5, so the result
// is UINT64_MAX.
quint64 saturatingAdd(quint64 a, quint64 b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

} // namespace

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Calls `field(key, value)` for each valid "Key: value [kB]" line of `text`,
// in file order, without copying the text: the Monitor reads it every pass.
template <typename Field>
void forEachField(QByteArrayView text, Field field)
{
    while (!text.isEmpty()) {
        const qsizetype newline = text.indexOf('\n');
        // The last line may have no newline; it is then the rest of the text, and the loop ends
        // after it.
        const QByteArrayView line = newline < 0 ? text : text.first(newline);
        text = newline < 0 ? QByteArrayView() : text.sliced(newline + 1);
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or one that starts with a colon, has no key and is skipped.
        if (colon <= 0)
            continue;
        const QByteArrayView key = line.first(colon).trimmed();
        // The words after the colon: a number and at most a unit.
        QByteArrayView words[3];
        int count = 0;
        const char *p = line.data() + colon + 1;
        const char *end = line.data() + line.size();
        while (count < 3) {
            while (p < end && isBlank(*p))
                ++p;
            if (p == end)
                break;
            const char *start = p;
            while (p < end && !isBlank(*p))
                ++p;
            words[count++] = QByteArrayView(start, p - start);
        }
        // "MemTotal: 8000 kB" gives two words and "HugePages_Total: 0" gives one; "X: 1 kB more"
        // has a third word and is dropped.
        if (key.isEmpty() || count == 0 || count > 2)
            continue;
        quint64 number = 0;
        const auto [ptr, ec] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), number);
        // A sign, a dot or any other non-digit makes from_chars fail or stop before the word's
        // end, so the line is skipped.
        if (ec != std::errc() || ptr != words[0].data() + words[0].size())
            continue;
        if (count == 2) {
            if (words[1] != "kB")
                continue;
            // 4 kB becomes 4096 bytes; a count whose product with 1024 would overflow is clamped
            // to UINT64_MAX.
            field(key, number > UINT64_MAX / 1024 ? UINT64_MAX : number * 1024);
        } else {
            field(key, number);
        }
    }
}

// The counters from `get(key)` (0 when missing) and `has(key)`.
template <typename Get, typename Has>
Counters countersFrom(Get get, Has has)
{
    Counters c;
    c.total = get("MemTotal");
    c.active = saturatingAdd(get("Active(anon)"), get("Inactive(anon)"));
    c.wired = saturatingAdd(saturatingAdd(get("Unevictable"), get("SUnreclaim")),
                            saturatingAdd(get("KernelStack"), get("PageTables")));
    c.compressed = get("Zswap");

    // The available pools are clipped in order against what is left of the
    // total, so callers that add them up never see more than the machine has.
    quint64 left = c.total;
    // Example: MemTotal 8000, MemFree 5000 and Inactive(file) 4000 give free 5000, inactive 3000,
    // and purgeable and external 0.
    const auto take = [&left](quint64 value) {
        const quint64 taken = std::min(value, left);
        left -= taken;
        return taken;
    };
    c.free = take(get("MemFree"));
    c.inactive = take(get("Inactive(file)"));
    c.speculative = 0;
    c.purgeable = take(get("SReclaimable"));
    c.external = take(get("Active(file)"));

    // Without the key, memAvailable stays nullopt, so a missing estimate stays distinct from a
    // zero one.
    if (has("MemAvailable"))
        c.memAvailable = std::min(get("MemAvailable"), c.total);
    return c;
}

// The fields countersFrom reads.
constexpr const char *kCounterKeys[] = {"MemTotal",      "Active(anon)",   "Inactive(anon)", "Unevictable",
                                        "SUnreclaim",    "KernelStack",    "PageTables",     "Zswap",
                                        "MemFree",       "Inactive(file)", "SReclaimable",   "Active(file)",
                                        "MemAvailable"};
constexpr int kCounterKeyCount = int(sizeof kCounterKeys / sizeof kCounterKeys[0]);

int counterKeyIndex(QByteArrayView key)
{
    for (int i = 0; i < kCounterKeyCount; ++i) {
        if (key == kCounterKeys[i])
            return i;
    }
    return -1;
}

} // namespace

std::optional<QHash<QByteArray, quint64>> readFields(const QString &procRoot)
{
    const std::optional<QByteArray> text = KernelFile::read(procRoot + QStringLiteral("/meminfo"));
    if (!text)
        return std::nullopt;

    QHash<QByteArray, quint64> fields;
    // insert replaces, so a later line with a repeated key overrides an earlier one.
    forEachField(*text, [&](QByteArrayView key, quint64 value) { fields.insert(key.toByteArray(), value); });
    if (fields.isEmpty())
        return std::nullopt;
    return fields;
}

Counters countersFromFields(const QHash<QByteArray, quint64> &fields)
{
    return countersFrom([&](const char *key) { return fields.value(QByteArray(key), 0); },
                        [&](const char *key) { return fields.contains(QByteArray(key)); });
}

std::optional<Counters> readCounters(const QString &procRoot)
{
    const std::optional<QByteArray> text = KernelFile::read(procRoot + QStringLiteral("/meminfo"));
    if (!text)
        return std::nullopt;
    // Only the fields the counters use are kept; a later line of the same
    // key wins, as in readFields.
    std::optional<quint64> values[kCounterKeyCount];
    bool anyField = false;
    forEachField(*text, [&](QByteArrayView key, quint64 value) {
        // Set for any valid line, not only counter keys, which matches readFields' test for an
        // empty hash.
        anyField = true;
        if (const int i = counterKeyIndex(key); i >= 0)
            values[i] = value;
    });
    if (!anyField)
        return std::nullopt;
    // Every key countersFrom asks for is in kCounterKeys, so the index here is never -1.
    return countersFrom([&](const char *key) { return values[counterKeyIndex(key)].value_or(0); },
                        [&](const char *key) { return values[counterKeyIndex(key)].has_value(); });
}

std::optional<double> readPressureSomeAvg10(const QString &procRoot)
{
    const std::optional<QByteArray> text = KernelFile::read(procRoot + QStringLiteral("/pressure/memory"));
    if (!text)
        return std::nullopt;
    for (const QByteArray &line : text->split('\n')) {
        // Only the first line that starts with "some " counts; the "full" line is ignored.
        if (!line.startsWith("some "))
            continue;
        for (const QByteArray &part : line.split(' ')) {
            if (!part.startsWith("avg10="))
                continue;
            bool ok = false;
            // mid(6) drops "avg10="; the line's first avg10 field decides, and an unparsable,
            // infinite or NaN value gives nullopt.
            const double value = part.mid(6).toDouble(&ok);
            if (!ok || !std::isfinite(value))
                return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

long systemPageSize()
{
    const long size = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it fails, and 4096 is used then.
    return size > 0 ? size : 4096;
}

} // namespace MemInfo
