/*
 * Maps each Monitor tab to its label and symbol through one constant table indexed by the enum's
 * value, so the static functions and their int-taking QML counterparts share the same lookups.
 * find() yields null for any number outside 0..4, and each caller turns that into an empty string
 * or, for fromRaw, into -1.
 */
#include "MonitorTab.h"

namespace {

// One table row: the tab, the text its raw value returns, and its symbol name.
struct Case
{
    MonitorTab::Tab tab;
    const char *raw;
    const char *symbol;
};

// Rows stand in enum order, so kCases[i].tab == i; find() relies on that to index directly.
// DataUsage's raw value is "Data", not its enum name.
constexpr Case kCases[MonitorTab::kCount] = {
    {MonitorTab::Overview, "Overview", "gauge.with.dots.needle.bottom.50percent"},
    {MonitorTab::Processes, "Processes", "list.bullet.rectangle"},
    {MonitorTab::Network, "Network", "network"},
    {MonitorTab::DataUsage, "Data", "chart.bar.xaxis"},
    {MonitorTab::Storage, "Storage", "internaldrive"},
};

// For example, find(4) is the Storage row, while find(5) and find(-1) are null.
const Case *find(int tab)
{
    return tab >= 0 && tab < MonitorTab::kCount ? &kCases[tab] : nullptr;
}

} // namespace

MonitorTab::MonitorTab(QObject *parent)
    : QObject(parent)
{
}

QString MonitorTab::rawValue(Tab tab)
{
    const Case *c = find(int(tab));
    return c ? QString::fromLatin1(c->raw) : QString();
}

QString MonitorTab::symbol(Tab tab)
{
    const Case *c = find(int(tab));
    return c ? QString::fromLatin1(c->symbol) : QString();
}

std::optional<MonitorTab::Tab> MonitorTab::fromRawValue(const QString &raw)
{
    // Exact, case-sensitive comparison; the raw values are distinct, so the first match is the
    // only one.
    for (const Case &c : kCases) {
        if (raw == QLatin1String(c.raw))
            return c.tab;
    }
    return std::nullopt;
}

QString MonitorTab::label(int tab) const
{
    const Case *c = find(tab);
    return c ? QString::fromLatin1(c->raw) : QString();
}

QString MonitorTab::symbolName(int tab) const
{
    const Case *c = find(tab);
    return c ? QString::fromLatin1(c->symbol) : QString();
}

int MonitorTab::fromRaw(const QString &raw) const
{
    const std::optional<Tab> tab = fromRawValue(raw);
    return tab ? int(*tab) : -1;
}

QList<int> MonitorTab::allCasesList() const
{
    QList<int> list;
    for (const Case &c : kCases)
        list.append(int(c.tab));
    return list;
}
