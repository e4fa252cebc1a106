#pragma once

#include <QtQml/qqmlregistration.h>
#include "Models/UsageData.h"
#include "Services/DataUsage/NetworkUsageStore.h"
#include "Pages/DataUsage/DataUsageChart.h"
#include "Pages/DataUsage/DataUsageLegendEntry.h"
#include "Pages/DataUsage/DataUsagePillInfo.h"
#include "Pages/DataUsage/DataUsagePlacedBar.h"
#include "Pages/DataUsage/DataUsagePlacedTick.h"
#include "Pages/DataUsage/DataUsageSlotLabel.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Everything the Data Usage view shows, over the usage store: the totals of
// the chosen range and interface, the cap bar, the interface and range pills,
// and the chart as bars, ticks and a cap rule already placed in the plot's
// pixels. The view only lays these out and draws them; all its texts are
// English and come from here.
//
// It follows the store's own change signal, so a recorded sample shows as soon
// as the store announces it. The store's clock and zone date every query and
// label. Colours are the theme's names ("success", "warning", "danger"), which
// the view looks up in the kit's palette, and the two series colours.
//
// Main thread only. Every derived property is recomputed when the store, the
// range or the interface changes, and `changed` is emitted then, followed by
// `geometryChanged`; a new plot size moves only the pixel fields.
class DataUsageViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(NetworkUsageStore *store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(UsageRange range READ range WRITE setRange NOTIFY changed)
    // The chosen interface's name; empty with `allInterfaces`.
    Q_PROPERTY(QString selectedInterface READ selectedInterfaceName NOTIFY changed)
    Q_PROPERTY(bool allInterfaces READ allInterfaces NOTIFY changed)
    // The chart's plot area in pixels; the pixel fields below are placed in it
    // and follow it alone (geometryChanged), so a view may size its plot by
    // what the rest says (the tick labels) without a loop.
    Q_PROPERTY(QSizeF plotSize READ plotSize WRITE setPlotSize NOTIFY geometryChanged)

    // Summary card.
    Q_PROPERTY(QString summaryTitle READ summaryTitle NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY changed)
    Q_PROPERTY(QString uploadText READ uploadText NOTIFY changed)
    Q_PROPERTY(bool capVisible READ capVisible NOTIFY changed)
    Q_PROPERTY(double capFill READ capFill NOTIFY changed)
    Q_PROPERTY(QString capColor READ capColor NOTIFY changed)
    Q_PROPERTY(QString capUsedText READ capUsedText NOTIFY changed)
    Q_PROPERTY(QString capLimitText READ capLimitText NOTIFY changed)

    // Pills: the interfaces with "All" first, and the ranges in the order
    // Day, Week, Month, Year.
    Q_PROPERTY(QList<DataUsagePillInfo> interfacePills READ interfacePills NOTIFY changed)
    Q_PROPERTY(QList<DataUsagePillInfo> rangePills READ rangePills NOTIFY changed)

    // Chart card.
    Q_PROPERTY(QColor downloadColor READ downloadColor CONSTANT)
    Q_PROPERTY(QColor uploadColor READ uploadColor CONSTANT)
    // Download, then Upload.
    Q_PROPERTY(QList<DataUsageLegendEntry> legend READ legend CONSTANT)
    Q_PROPERTY(bool chartEmpty READ chartEmpty NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString emptySymbol READ emptySymbol CONSTANT)
    // The bars in value space (megabytes) and pixels of the plot.
    Q_PROPERTY(QList<DataUsagePlacedBar> bars READ bars NOTIFY geometryChanged)
    // The y axis from 0 up, with their grid lines' rows.
    Q_PROPERTY(QList<DataUsagePlacedTick> yTicks READ yTicks NOTIFY geometryChanged)
    // The same ticks' labels alone, in that order.
    Q_PROPERTY(QStringList yTickLabels READ yTickLabels NOTIFY changed)
    // One per category, left to right.
    Q_PROPERTY(QList<DataUsageSlotLabel> xLabels READ xLabels NOTIFY geometryChanged)
    Q_PROPERTY(double yTop READ yTop NOTIFY changed)
    Q_PROPERTY(bool capRuleVisible READ capRuleVisible NOTIFY changed)
    Q_PROPERTY(double capRuleValue READ capRuleValue NOTIFY changed)
    Q_PROPERTY(double capRuleY READ capRuleY NOTIFY geometryChanged)
    Q_PROPERTY(QString capRuleText READ capRuleText NOTIFY changed)

public:
    enum class UsageRange { Day, Week, Month, Year };
    Q_ENUM(UsageRange)

    enum class ChartKind { Download, Upload };
    Q_ENUM(ChartKind)

    struct SummaryTotals
    {
        quint64 down = 0;
        quint64 up = 0;
        QString title;
        friend bool operator==(const SummaryTotals &, const SummaryTotals &) = default;
    };

    // What the view model asks of the machine. Unset members take the real ones.
    struct Environment
    {
        // Display name of an interface; default SystemInfoService::shared().
        std::function<QString(const QString &interfaceName)> displayName;
        // Weekday and month names of the chart's labels; default the user's
        // locale (QLocale()).
        std::optional<QLocale> locale;
    };

    explicit DataUsageViewModel(QObject *parent = nullptr);
    explicit DataUsageViewModel(Environment environment, QObject *parent = nullptr);

    // The store read; null reads as an empty history without a cap. The view
    // model never changes the store and never outlives its effect: a store
    // that is destroyed reads as null.
    NetworkUsageStore *store() const { return m_store; }
    void setStore(NetworkUsageStore *store);

    UsageRange range() const { return m_range; }
    void setRange(UsageRange range);

    // Chooses one interface (it need not occur in any record: its figures are
    // then 0, except for Year) or all of them. Main thread; never fails.
    Q_INVOKABLE void selectInterface(const QString &name);
    Q_INVOKABLE void selectAllInterfaces();
    // The action of pill `index` of interfacePills; an index out of range does nothing.
    Q_INVOKABLE void choosePill(int index);
    std::optional<QString> selectedInterface() const { return m_selected; }
    QString selectedInterfaceName() const { return m_selected.value_or(QString()); }
    bool allInterfaces() const { return !m_selected.has_value(); }

    QSizeF plotSize() const { return m_plotSize; }
    void setPlotSize(const QSizeF &size);

    // Totals of the range and interface: Day is the last record whatever its
    // date ("Today"); Week sums the last seven days ("Last 7 Days"); Month the
    // current calendar month ("This Month"); Year the twelve months ("Last 12
    // Months") over every interface, whatever is selected. 0 without a store.
    SummaryTotals summaryTotals() const;

    // One series of the chart for the current range: Day one "Today" point
    // (0 without records); Week one per record of the last seven days,
    // labelled with the abbreviated weekday; Month one per record of this
    // month, labelled with its unpadded day of the month; Year twelve points,
    // oldest first, labelled with the abbreviated month name, over every
    // interface. Values are megabytes of 10^6 bytes. Week and Month may be
    // empty, and so is every range but Day without a store.
    QList<DataUsageChart::UsagePoint> chartPoints(ChartKind kind) const;

    // Bytes of a record for the selected interface, or its total with all
    // interfaces; 0 for no record or an interface the record lacks.
    quint64 filteredDown(const std::optional<DailyUsage> &record) const;
    quint64 filteredUp(const std::optional<DailyUsage> &record) const;

    // The axis text of a megabyte value (see DataUsageChart::formatValue).
    Q_INVOKABLE QString formatValue(double megabytes) const { return DataUsageChart::formatValue(megabytes); }

    QString summaryTitle() const { return m_summary.title; }
    QString totalText() const { return m_totalText; }
    QString downloadText() const { return m_downloadText; }
    QString uploadText() const { return m_uploadText; }
    bool capVisible() const { return m_capVisible; }
    double capFill() const { return m_capFill; }
    QString capColor() const { return m_capColor; }
    QString capUsedText() const { return m_capUsedText; }
    QString capLimitText() const { return m_capLimitText; }
    QList<DataUsagePillInfo> interfacePills() const { return m_interfacePills; }
    QList<DataUsagePillInfo> rangePills() const;

    static QColor downloadColor() { return QColor::fromRgbF(0.3f, 0.8f, 0.45f, 1.0f); }
    static QColor uploadColor() { return QColor::fromRgbF(1.0f, 0.75f, 0.2f, 1.0f); }
    static QList<DataUsageLegendEntry> legend();
    bool chartEmpty() const { return m_chartEmpty; }
    static QString emptyText() { return QStringLiteral("No data yet"); }
    static QString emptySymbol() { return QStringLiteral("chart.xyaxis.line"); }
    QList<DataUsagePlacedBar> bars() const;
    QList<DataUsagePlacedTick> yTicks() const;
    QStringList yTickLabels() const;
    QList<DataUsageSlotLabel> xLabels() const;
    double yTop() const { return m_layout.top; }
    bool capRuleVisible() const { return m_layout.capLevel.has_value(); }
    double capRuleValue() const { return m_layout.capLevel.value_or(0); }
    double capRuleY() const;
    QString capRuleText() const { return m_layout.capText; }
    // The chart in value space, as last computed.
    const DataUsageChart::Layout &chartLayout() const { return m_layout; }


signals:
    void changed();
    // The pixel fields moved: after every `changed`, and when plotSize changes.
    void geometryChanged();

private:
    void recompute();
    // The cap in gigabytes when one is set and usable (above 0 and finite).
    std::optional<double> usableCap() const;
    QString labelForDay(double date) const;

    Environment m_env;
    QPointer<NetworkUsageStore> m_store;
    UsageRange m_range = UsageRange::Day;
    std::optional<QString> m_selected;
    QSizeF m_plotSize;

    SummaryTotals m_summary;
    QString m_totalText, m_downloadText, m_uploadText;
    bool m_capVisible = false;
    double m_capFill = 0;
    QString m_capColor;
    QString m_capUsedText, m_capLimitText;
    QList<DataUsagePillInfo> m_interfacePills;
    bool m_chartEmpty = false;
    DataUsageChart::Layout m_layout;
};
