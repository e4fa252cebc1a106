#pragma once

#include <QObject>
#include <QString>

// The one observable state object of the process. Both scenes read the same
// instance; pages reach it as the QML singleton `AppState`.
class AppState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Page selectedPage READ selectedPage WRITE setSelectedPage NOTIFY selectedPageChanged)

public:
    // Sidebar order.
    enum Page { Home, SmartClean, LargeFiles, DiskAnalyzer, RamBooster, AppUninstaller, SystemMonitor, Settings };
    Q_ENUM(Page)

    explicit AppState(QObject *parent = nullptr);
    ~AppState() override;

    Page selectedPage() const { return m_selectedPage; }
    void setSelectedPage(Page page);

signals:
    void selectedPageChanged();

private:
    Page m_selectedPage = Home;
};
