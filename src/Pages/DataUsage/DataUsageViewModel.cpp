#include "Pages/DataUsage/DataUsageViewModel.h"

#include "Pages/DataUsage/DataUsageDisplay.h"
#include "Services/System/SystemInfoService.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kBytesPerMegabyte = 1'000'000;
constexpr double kBytesPerGigabyte = 1'000'000'000;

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

DataUsageViewModel::DataUsageViewModel(QObject *parent)
    : DataUsageViewModel(Environment{}, parent)
{
}

DataUsageViewModel::DataUsageViewModel(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (!m_env.displayName)
        m_env.displayName = [](const QString &name) { return SystemInfoService::shared().displayName(name); };
    if (!m_env.locale)
        m_env.locale = QLocale();
    recompute();
}

void DataUsageViewModel::setStore(NetworkUsageStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (store) {
        // The store's own signal: a recorded sample shows without waiting for
        // the shared state's next publication.
        connect(store, &NetworkUsageStore::dataChanged, this, &DataUsageViewModel::recompute);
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
    if (!m_selected)
        return;
    m_selected.reset();
    recompute();
}

void DataUsageViewModel::choosePill(int index)
{
    if (index < 0 || index >= m_interfacePills.size())
        return;
    const QVariantMap pill = m_interfacePills.at(index).toMap();
    if (pill.value(QStringLiteral("isAll")).toBool())
        selectAllInterfaces();
    else
        selectInterface(pill.value(QStringLiteral("name")).toString());
}

void DataUsageViewModel::setPlotSize(const QSizeF &size)
{
    if (size == m_plotSize)
        return;
    m_plotSize = size;
    emit geometryChanged();
}

quint64 DataUsageViewModel::filteredDown(const std::optional<DailyUsage> &record) const
{
    if (!record)
        return 0;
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
        points.append({QStringLiteral("Today"), filtered(store ? store->lastRecord() : std::nullopt)});
        break;
    case UsageRange::Week:
        if (store) {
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
    const QDateTime moment = UsageTime::toDateTime(date, m_store->timeZone());
    return moment.isValid() ? QString::number(moment.date().day()) : QString();
}

std::optional<double> DataUsageViewModel::usableCap() const
{
    if (!m_store)
        return std::nullopt;
    const std::optional<double> cap = m_store->data().dataCapGB;
    if (!cap || !std::isfinite(*cap) || !(*cap > 0))
        return std::nullopt;
    return cap;
}

void DataUsageViewModel::recompute()
{
    m_summary = summaryTotals();
    const quint64 total = saturatingSum(m_summary.down, m_summary.up);
    m_totalText = DataUsageDisplay::byteText(total);
    m_downloadText = DataUsageDisplay::byteText(m_summary.down);
    m_uploadText = DataUsageDisplay::byteText(m_summary.up);

    const std::optional<double> cap = usableCap();
    m_capVisible = cap && m_range == UsageRange::Month;
    const double fraction = cap ? double(total) / kBytesPerGigabyte / *cap : 0;
    m_capFill = m_capVisible ? DataUsageDisplay::capFill(fraction) : 0;
    m_capColor = DataUsageDisplay::capColor(fraction);
    m_capUsedText = DataUsageDisplay::capUsedText(total);
    m_capLimitText = DataUsageDisplay::capLimitText(cap);

    m_interfacePills.clear();
    m_interfacePills.append(QVariantMap{{QStringLiteral("name"), QString()},
                                        {QStringLiteral("label"), QStringLiteral("All")},
                                        {QStringLiteral("icon"), QStringLiteral("network")},
                                        {QStringLiteral("selected"), !m_selected.has_value()},
                                        {QStringLiteral("isAll"), true}});
    if (m_store) {
        for (const QString &name : m_store->knownInterfaces()) {
            const QString label = m_env.displayName(name);
            m_interfacePills.append(QVariantMap{{QStringLiteral("name"), name},
                                                {QStringLiteral("label"), label},
                                                {QStringLiteral("icon"), DataUsageDisplay::interfaceSymbol(label)},
                                                {QStringLiteral("selected"), m_selected == name},
                                                {QStringLiteral("isAll"), false}});
        }
    }

    const QList<DataUsageChart::UsagePoint> down = chartPoints(ChartKind::Download);
    m_chartEmpty = down.isEmpty();
    m_layout = DataUsageChart::layout(down, chartPoints(ChartKind::Upload),
                                      m_range == UsageRange::Month ? cap : std::nullopt);
    emit changed();
    emit geometryChanged();
}

QVariantList DataUsageViewModel::rangePills() const
{
    QVariantList pills;
    for (UsageRange r : {UsageRange::Day, UsageRange::Week, UsageRange::Month, UsageRange::Year}) {
        static const QStringList rawValues = {QStringLiteral("Day"), QStringLiteral("Week"),
                                              QStringLiteral("Month"), QStringLiteral("Year")};
        pills.append(QVariantMap{{QStringLiteral("range"), QVariant::fromValue(r)},
                                 {QStringLiteral("title"), rawValues.at(int(r))},
                                 {QStringLiteral("selected"), r == m_range}});
    }
    return pills;
}

QVariantList DataUsageViewModel::legend() const
{
    return {
        QVariantMap{{QStringLiteral("symbol"), QStringLiteral("arrow.down")},
                    {QStringLiteral("title"), QStringLiteral("Download")},
                    {QStringLiteral("color"), downloadColor()}},
        QVariantMap{{QStringLiteral("symbol"), QStringLiteral("arrow.up")},
                    {QStringLiteral("title"), QStringLiteral("Upload")},
                    {QStringLiteral("color"), uploadColor()}},
    };
}

QVariantList DataUsageViewModel::bars() const
{
    const int slotCount = int(m_layout.categories.size());
    QVariantList out;
    for (const DataUsageChart::Bar &bar : m_layout.bars) {
        const DataUsageChart::Rect r =
            DataUsageChart::barRect(bar, slotCount, m_layout.top, m_plotSize.width(), m_plotSize.height());
        out.append(QVariantMap{{QStringLiteral("label"), bar.label},
                               {QStringLiteral("series"), seriesKey(bar.series)},
                               {QStringLiteral("value"), bar.value},
                               {QStringLiteral("from"), bar.from},
                               {QStringLiteral("to"), bar.to},
                               {QStringLiteral("x"), r.x},
                               {QStringLiteral("y"), r.y},
                               {QStringLiteral("width"), r.width},
                               {QStringLiteral("height"), r.height}});
    }
    return out;
}

QVariantList DataUsageViewModel::yTicks() const
{
    QVariantList out;
    for (const DataUsageChart::Tick &tick : m_layout.ticks)
        out.append(QVariantMap{{QStringLiteral("value"), tick.value},
                               {QStringLiteral("label"), tick.label},
                               {QStringLiteral("y"), DataUsageChart::yPixel(tick.value, m_layout.top, m_plotSize.height())}});
    return out;
}

QStringList DataUsageViewModel::yTickLabels() const
{
    QStringList out;
    for (const DataUsageChart::Tick &tick : m_layout.ticks)
        out.append(tick.label);
    return out;
}

QVariantList DataUsageViewModel::xLabels() const
{
    const int slotCount = int(m_layout.categories.size());
    int longest = 0;
    for (const QString &label : m_layout.categories)
        longest = std::max(longest, int(label.size()));
    const int stride = DataUsageChart::labelStride(slotCount, longest, m_plotSize.width());
    QVariantList out;
    for (int i = 0; i < slotCount; ++i)
        out.append(QVariantMap{{QStringLiteral("label"), m_layout.categories.at(i)},
                               {QStringLiteral("x"), DataUsageChart::slotCenter(i, slotCount, m_plotSize.width())},
                               {QStringLiteral("shown"), i % stride == 0}});
    return out;
}

double DataUsageViewModel::capRuleY() const
{
    return DataUsageChart::yPixel(capRuleValue(), m_layout.top, m_plotSize.height());
}
