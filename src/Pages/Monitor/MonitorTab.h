#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The five tabs of the Monitor page, in the tab bar's order. A tab's raw value
// is the label the bar shows; its symbol stands before the label.
//
// QML reads the cases through the singleton: `MonitorTab.Overview`,
// `MonitorTab.label(tab)`, `MonitorTab.allCases`. Any thread for the static
// functions; the singleton object lives on the main thread.
class MonitorTab : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QList<int> allCases READ allCasesList CONSTANT)

public:
    enum Tab { Overview, Processes, Network, DataUsage, Storage };
    Q_ENUM(Tab)

    static constexpr int kCount = 5;

    explicit MonitorTab(QObject *parent = nullptr);

    // "Overview", "Processes", "Network", "Data", "Storage"; "" for a number
    // that names no tab.
    static QString rawValue(Tab tab);
    // The system symbol of the tab; "" for a number that names no tab.
    static QString symbol(Tab tab);
    // The tab whose raw value is exactly `raw` (case, spaces and all); none
    // for any other text, the empty one included.
    static std::optional<Tab> fromRawValue(const QString &raw);

    // For QML: the same, with plain ints; fromRawValue gives -1 for no tab.
    Q_INVOKABLE QString label(int tab) const;
    Q_INVOKABLE QString symbolName(int tab) const;
    Q_INVOKABLE int fromRaw(const QString &raw) const;

private:
    // The five cases as ints, in declaration order.
    QList<int> allCasesList() const;
};
