/*
 * Builds everything the Data Usage view shows from a NetworkUsageStore: the summary totals for the
 * chosen range and interface, the cap bar, the interface pills and the chart layout in value
 * space. A change of store, range or selected interface calls recompute(), which rebuilds all
 * cached state and emits changed and geometryChanged. A new plot size only emits geometryChanged,
 * because bars(), yTicks(), xLabels() and capRuleY() turn the cached layout into pixels on each
 * read. Without a store the totals are zero, only the "All" pill exists, and the chart is empty
 * for every range except Day.
 */
#include "Pages/DataUsage/DataUsageViewModel.h"

#include "Pages/DataUsage/DataUsageDisplay.h"
#include "Services/System/SystemInfoService.h"


#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Chart values are decimal megabytes of the byte counts.
constexpr double kBytesPerMegabyte = 1'000'000;
// The data cap is set in decimal gigabytes.
constexpr double kBytesPerCapGigabyte = 1'000'000'000;

// Stops at the maximum instead of wrapping; testing a > max - b avoids computing the overflowing
// sum.
quint64 saturatingSum(quint64 a, quint64 b)
{
    return a > std::numeric_limits<quint64>::max() - b ? std::numeric_limits<quint64>::max() : a + b;
}

double megabytes(quint64 bytes)
{
    return double(bytes) / kBytesPerMegabyte;
}

QString seriesKey(DataUsageChart::Series series)
{
    return series == DataUsageChart::Series::Download ? QStringLiteral("download") : QStringLiteral("upload");
}

} // namespace

// Delegates with an empty Environment, whose missing hooks the other constructor fills.
DataUsageViewModel::DataUsageViewModel(QObject *parent)
    : DataUsageViewModel(Environment{}, parent)
{
}

DataUsageViewModel::DataUsageViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // Each missing hook gets a default: display names come from the shared SystemInfoService, and
    // the locale is the default QLocale, which formats the weekday and month labels.
    if (!m_env.displayName)
        m_env.displayName = [](const QString &name) { return SystemInfoService::shared().displayName(name); };
    if (!m_env.locale)
        m_env.locale = QLocale();
    // Runs once here so the pills, texts and layout are filled before any store is set.
    recompute();
}

void DataUsageViewModel::setStore(NetworkUsageStore *store)
{
    if (store == m_store)
        return;
    // Drops every connection from the old store to this object, including the destroyed handler,
    // so the old store can no longer recompute or clear m_store.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (store) {
        // The store's own signal: a recorded sample shows without waiting for
        // the shared state's next publication.
        connect(store, &NetworkUsageStore::dataChanged, this, &DataUsageViewModel::recompute);
        // Clears the pointer when the store is deleted so that no later read uses it, then
        // recomputes to empty the view.
        connect(store, &QObject::destroyed, this, [this] {
            m_store = nullptr;
            recompute();
        });
    }
    recompute();
}

void DataUsageViewModel::setRange(UsageRange range)
{
    if (range == m_range)
        return;
    m_range = range;
    recompute();
}

void DataUsageViewModel::selectInterface(const QString &name)
{
    if (m_selected == name)
        return;
    m_selected = name;
    recompute();
}

void DataUsageViewModel::selectAllInterfaces()
{
    // Already on "All": skips a needless recompute and its signals.
    if (!m_selected)
        return;
    m_selected.reset();
    recompute();
}

void DataUsageViewModel::choosePill(int index)
{
    // The index is into m_interfacePills as recompute last built it; an index out of range is
    // ignored.
    if (index < 0 || index >= m_interfacePills.size())
        return;
    // Copied because either select call recomputes, and recompute clears m_interfacePills.
    const DataUsagePillInfo pill = m_interfacePills.at(index);
    if (pill.isAll)
        selectAllInterfaces();
    else
        selectInterface(pill.name);
}

void DataUsageViewModel::setPlotSize(const QSizeF &size)
{
    // Only the pixel geometry depends on the size, so the value-space layout is not rebuilt.
    if (size == m_plotSize)
        return;
    m_plotSize = size;
    emit geometryChanged();
}

quint64 DataUsageViewModel::filteredDown(const std::optional<DailyUsage> &record) const
{
    if (!record)
        return 0;
    // With an interface selected, a record lacking it counts 0; otherwise the record's totals over
    // all interfaces are used.
    return m_selected ? record->downloadByInterface.value(*m_selected, 0) : record->totalDownload();
}

quint64 DataUsageViewModel::filteredUp(const std::optional<DailyUsage> &record) const
{
    if (!record)
        return 0;
    return m_selected ? record->uploadByInterface.value(*m_selected, 0) : record->totalUpload();
}

DataUsageViewModel::SummaryTotals DataUsageViewModel::summaryTotals() const
{
    SummaryTotals totals;
    totals.title = DataUsageDisplay::rangeTitle(m_range);
    const NetworkUsageStore *store = m_store;
    switch (m_range) {
    case UsageRange::Day: {
        const std::optional<DailyUsage> last = store ? store->lastRecord() : std::nullopt;
        totals.down = filteredDown(last);
        totals.up = filteredUp(last);
        break;
    }
    case UsageRange::Week:
        if (store) {
            for (const DailyUsage &d : store->last7Days()) {
                totals.down += filteredDown(d);
                totals.up += filteredUp(d);
            }
        }
        break;
    case UsageRange::Month:
        // thisMonthTotal serves only "All"; a selected interface needs the per-day records to
        // filter.
        if (store && m_selected) {
            for (const DailyUsage &d : store->currentMonthDays()) {
                totals.down += filteredDown(d);
                totals.up += filteredUp(d);
            }
        } else if (store) {
            std::tie(totals.down, totals.up) = store->thisMonthTotal();
        }
        break;
    case UsageRange::Year:
        // Month totals carry no split by interface.
        if (store) {
            for (const MonthlyUsage &m : store->last12Months()) {
                totals.down += m.totalDownload;
                totals.up += m.totalUpload;
            }
        }
        break;
    }
    return totals;
}

QList<DataUsageChart::UsagePoint> DataUsageViewModel::chartPoints(ChartKind kind) const
{
    const bool down = kind == ChartKind::Download;
    auto filtered = [&](const std::optional<DailyUsage> &record) {
        return megabytes(down ? filteredDown(record) : filteredUp(record));
    };
    const NetworkUsageStore *store = m_store;
    QList<DataUsageChart::UsagePoint> points;
    switch (m_range) {
    case UsageRange::Day:
        // Appended even without a store, so the Day chart always has its one "Today" slot.
        points.append({QStringLiteral("Today"), filtered(store ? store->lastRecord() : std::nullopt)});
        break;
    case UsageRange::Week:
        if (store) {
            // The layout groups segments by label, so labels double as slot keys: a repeated label
            // stacks into one slot.
            for (const DailyUsage &d : store->last7Days())
                points.append({m_env.locale->toString(UsageTime::toDateTime(d.date, store->timeZone()), QStringLiteral("ddd")),
                               filtered(d)});
        }
        break;
    case UsageRange::Month:
        if (store) {
            for (const DailyUsage &d : store->currentMonthDays())
                points.append({labelForDay(d.date), filtered(d)});
        }
        break;
    case UsageRange::Year: {
        const QList<MonthlyUsage> months = store ? store->last12Months() : QList<MonthlyUsage>{};
        for (const MonthlyUsage &m : months) {
            QDate first(m.year, m.month, 1);
            // Only reached with a store, because months is empty without one. A month that is not
            // a valid date takes the store's current date for its label.
            if (!first.isValid())
                first = store->now().date();
            points.append({m_env.locale->toString(first, QStringLiteral("MMM")),
                           megabytes(down ? m.totalDownload : m.totalUpload)});
        }
        break;
    }
    }
    return points;
}

QString DataUsageViewModel::labelForDay(double date) const
{
    // Dereferences m_store: the only caller is chartPoints' Month branch, after its store check.
    // An invalid moment gives an empty label.
    const QDateTime moment = UsageTime::toDateTime(date, m_store->timeZone());
    return moment.isValid() ? QString::number(moment.date().day()) : QString();
}

std::optional<double> DataUsageViewModel::usableCap() const
{
    if (!m_store)
        return std::nullopt;
    const std::optional<double> cap = m_store->data().dataCapGB;
    // No cap for an absent, zero, negative, NaN or infinite setting.
    if (!cap || !std::isfinite(*cap) || !(*cap > 0))
        return std::nullopt;
    return cap;
}

void DataUsageViewModel::recompute()
{
    // Computed first, because the total feeds the texts and the cap fraction.
    m_summary = summaryTotals();
    const quint64 total = saturatingSum(m_summary.down, m_summary.up);
    m_totalText = DataUsageDisplay::byteText(total);
    m_downloadText = DataUsageDisplay::byteText(m_summary.down);
    m_uploadText = DataUsageDisplay::byteText(m_summary.up);

    const std::optional<double> cap = usableCap();
    // The cap bar shows only for Month, yet its colour and texts are still derived for other
    // ranges.
    m_capVisible = cap && m_range == UsageRange::Month;
    // Used bytes over the cap in decimal bytes. For example, 7.5e9 bytes against a 10 GB cap gives
    // 0.75, which is "warning"; with no cap the fraction is 0, giving "success".
    const double fraction = cap ? double(total) / kBytesPerCapGigabyte / *cap : 0;
    m_capFill = m_capVisible ? DataUsageDisplay::capFill(fraction) : 0;
    m_capColor = DataUsageDisplay::capColor(fraction);
    m_capUsedText = DataUsageDisplay::capUsedText(total);
    m_capLimitText = DataUsageDisplay::capLimitText(cap);

    // "All" always comes first, selected while no interface is chosen. The other pills follow
    // knownInterfaces' order, each taking its icon from its display name.
    m_interfacePills.clear();
    DataUsagePillInfo all;
    all.label = QStringLiteral("All");
    all.icon = QStringLiteral("network");
    all.selected = !m_selected.has_value();
    all.isAll = true;
    m_interfacePills.append(all);
    if (m_store) {
        for (const QString &name : m_store->knownInterfaces()) {
            const QString label = m_env.displayName(name);
            DataUsagePillInfo pill;
            pill.name = name;
            pill.label = label;
            pill.icon = DataUsageDisplay::interfaceSymbol(label);
            pill.selected = m_selected == name;
            m_interfacePills.append(pill);
        }
    }

    const QList<DataUsageChart::UsagePoint> down = chartPoints(ChartKind::Download);
    // Both series come from the same records, so the download list's emptiness stands for both.
    m_chartEmpty = down.isEmpty();
    // The cap is passed only for Month, matching m_capVisible, so the y range makes room for the
    // rule only when it shows.
    m_layout = DataUsageChart::layout(down, chartPoints(ChartKind::Upload),
                                      m_range == UsageRange::Month ? cap : std::nullopt);
    emit changed();
    emit geometryChanged();
}

QList<DataUsagePillInfo> DataUsageViewModel::rangePills() const
{
    QList<DataUsagePillInfo> pills;
    for (UsageRange r : {UsageRange::Day, UsageRange::Week, UsageRange::Month, UsageRange::Year}) {
        static const QStringList rawValues = {QStringLiteral("Day"), QStringLiteral("Week"),
                                              QStringLiteral("Month"), QStringLiteral("Year")};
        DataUsagePillInfo pill;
        pill.range = int(r);
        // Indexes rawValues by int(r), so the enum values must run 0 to 3 in this order.
        pill.label = rawValues.at(int(r));
        pill.selected = r == m_range;
        pills.append(pill);
    }
    return pills;
}

QList<DataUsageLegendEntry> DataUsageViewModel::legend()
{
    return {
        {QStringLiteral("arrow.down"), QStringLiteral("Download"), downloadColor()},
        {QStringLiteral("arrow.up"), QStringLiteral("Upload"), uploadColor()},
    };
}

QList<DataUsagePlacedBar> DataUsageViewModel::bars() const
{
    const int slotCount = int(m_layout.categories.size());
    QList<DataUsagePlacedBar> out;
    for (const DataUsageChart::Bar &bar : m_layout.bars) {
        const DataUsageChart::Rect r =
            DataUsageChart::barRect(bar, slotCount, m_layout.top, m_plotSize.width(), m_plotSize.height());
        // Pixel fields are zero when the plot has no area or there are no slots, since barRect
        // then returns an empty Rect.
        out.append({bar.label, seriesKey(bar.series), bar.value, bar.from, bar.to, r.x, r.y, r.width, r.height});
    }
    return out;
}

QList<DataUsagePlacedTick> DataUsageViewModel::yTicks() const
{
    QList<DataUsagePlacedTick> out;
    for (const DataUsageChart::Tick &tick : m_layout.ticks)
        out.append({tick.value, tick.label, DataUsageChart::yPixel(tick.value, m_layout.top, m_plotSize.height())});
    return out;
}

QStringList DataUsageViewModel::yTickLabels() const
{
    QStringList out;
    for (const DataUsageChart::Tick &tick : m_layout.ticks)
        out.append(tick.label);
    return out;
}

QList<DataUsageSlotLabel> DataUsageViewModel::xLabels() const
{
    const int slotCount = int(m_layout.categories.size());
    // Label length in QString units, used as the character count for spacing.
    int longest = 0;
    for (const QString &label : m_layout.categories)
        longest = std::max(longest, int(label.size()));
    const int stride = DataUsageChart::labelStride(slotCount, longest, m_plotSize.width());
    QList<DataUsageSlotLabel> out;
    for (int i = 0; i < slotCount; ++i)
        out.append({m_layout.categories.at(i), DataUsageChart::slotCenter(i, slotCount, m_plotSize.width()),
                    i % stride == 0});
    return out;
}

double DataUsageViewModel::capRuleY() const
{
    // Clamped to the plot like the ticks, so a rule above `top` sits on the top edge.
    return DataUsageChart::yPixel(capRuleValue(), m_layout.top, m_plotSize.height());
}
