#pragma once

#include <QtQml/qqmlregistration.h>
#include "Models/MemoryModels.h"
#include "Platform/Dispatch.h"
#include "Platform/FlowTimer.h"
#include "Platform/RunGuard.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QColor>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// The memory figures, history, top applications and free-up action of the
// Free Up RAM page; the tray panel owns a second, independent instance.
//
// Creation takes a snapshot, then refresh() (one history sample, a top-apps
// scan) and startMonitoring(): a new instance already monitors. The monitor
// refreshes every monitorInterval seconds until stopMonitoring().
//
// Background work (the top-apps scan on the utility pool, the free-up on the
// user-initiated pool) comes back through a hand-off checked on the main
// thread: after this object is destroyed nothing is posted to it. A scan
// that ends after a newer one started is dropped, so older data never
// replaces newer. One restartable 5 s step hides the freed result: an
// earlier free-up never cuts a later result short.
//
// Main thread only. Every write of a published property emits its change
// signal, also when the value stays the same.
class RamBoosterViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MemoryInfo memoryInfo READ memoryInfo NOTIFY memoryInfoChanged)
    // Largest first, at most 12.
    Q_PROPERTY(QList<AppMemoryInfo> topApps READ topApps NOTIFY topAppsChanged)
    // The unfolded row's id as AppMemoryInfo.idString gives it; "" for none.
    Q_PROPERTY(QString expandedAppID READ expandedAppIDText NOTIFY expandedAppIDChanged)
    Q_PROPERTY(bool isFreeing READ isFreeing NOTIFY isFreeingChanged)
    Q_PROPERTY(quint64 freedBytes READ freedBytes NOTIFY freedBytesChanged)
    Q_PROPERTY(bool showFreedResult READ showFreedResult NOTIFY showFreedResultChanged)
    // The snapshot kept by the last free-up; before the first one
    // hasBeforeInfo is false and beforeInfo an all-zero snapshot.
    Q_PROPERTY(MemoryInfo beforeInfo READ beforeInfoOrEmpty NOTIFY beforeInfoChanged)
    Q_PROPERTY(bool hasBeforeInfo READ hasBeforeInfo NOTIFY beforeInfoChanged)
    Q_PROPERTY(bool isMonitoring READ isMonitoring NOTIFY isMonitoringChanged)
    Q_PROPERTY(QDateTime lastMonitorUpdate READ lastMonitorUpdate NOTIFY lastMonitorUpdateChanged)
    Q_PROPERTY(double monitorInterval READ monitorInterval WRITE setMonitorInterval NOTIFY monitorIntervalChanged)
    // Used fractions 0 to 1, oldest first, at most 60.
    Q_PROPERTY(QList<double> pressureHistory READ pressureHistory NOTIFY pressureHistoryChanged)

    // Derived from memoryInfo and freedBytes.
    Q_PROPERTY(QString totalRAMString READ totalRAMString NOTIFY memoryInfoChanged)
    Q_PROPERTY(QString freeRAMString READ freeRAMString NOTIFY memoryInfoChanged)
    Q_PROPERTY(QString usedRAMString READ usedRAMString NOTIFY memoryInfoChanged)
    Q_PROPERTY(QString availableRAMString READ availableRAMString NOTIFY memoryInfoChanged)
    Q_PROPERTY(QString freedRAMString READ freedRAMString NOTIFY freedBytesChanged)
    Q_PROPERTY(int pressurePercent READ pressurePercent NOTIFY memoryInfoChanged)

    // What the Free Up RAM page shows, worked out here (RamBoosterDisplay);
    // re-read after every change of a published property above.
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY displayChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY displayChanged)
    Q_PROPERTY(QString pressureText READ pressureText NOTIFY displayChanged)
    Q_PROPERTY(QColor pressureColor READ pressureColor NOTIFY displayChanged)
    // Running ends of the ring's active, wired and compressed arcs (0 to 1).
    Q_PROPERTY(QList<double> ringArcEnds READ ringArcEnds NOTIFY displayChanged)
    Q_PROPERTY(QString activeText READ activeText NOTIFY displayChanged)
    Q_PROPERTY(QString wiredText READ wiredText NOTIFY displayChanged)
    Q_PROPERTY(QString compressedText READ compressedText NOTIFY displayChanged)
    Q_PROPERTY(QString reclaimableText READ reclaimableText NOTIFY displayChanged)
    Q_PROPERTY(QString freeText READ freeText NOTIFY displayChanged)
    Q_PROPERTY(bool freedBannerShown READ freedBannerShown NOTIFY displayChanged)
    Q_PROPERTY(QString freedText READ freedText NOTIFY displayChanged)
    // "Updated " and how long ago lastMonitorUpdate was, at the moment it is read.
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY displayChanged)
    // The history block shows from the third sample on.
    Q_PROPERTY(bool historyShown READ historyShown NOTIFY displayChanged)
    Q_PROPERTY(int intervalSegment READ intervalSegment NOTIFY displayChanged)
    // The chart's box, set by the view; its line and area in that box.
    Q_PROPERTY(QSizeF chartSize READ chartSize WRITE setChartSize NOTIFY chartChanged)
    // Points in the box, as PathPolyline takes them (RamBoosterDisplay).
    Q_PROPERTY(QList<QPointF> chartLine READ chartLine NOTIFY chartChanged)
    Q_PROPERTY(QList<QPointF> chartArea READ chartArea NOTIFY chartChanged)
    // Whether anybody can see the page; see setOnScreen().
    Q_PROPERTY(bool onScreen READ onScreen WRITE setOnScreen NOTIFY onScreenChanged)

public:
    // What the view model uses of the machine. Unset members take the real
    // ones. Whatever the pool members capture must outlive their runs.
    struct Environment
    {
        // Main thread. Default RamBoosterService::getMemoryInfo().
        std::function<MemoryInfo()> memoryInfo;
        // Utility pool. Default RamBoosterService::getTopApps(limit).
        std::function<QList<AppMemoryInfo>(int limit)> topApps;
        // User-initiated pool. Default RamBoosterService::freeUpRAM().
        std::function<quint64()> freeUp;
        // Main thread. Default QDateTime::currentDateTime().
        std::function<QDateTime()> now;
        // The monitor's ticks and the result's 5 s; default FlowTimer::makeReal().
        std::shared_ptr<FlowTimer> timer;
    };

    static constexpr int kMaxHistoryCount = 60;
    static constexpr int kTopAppsLimit = 12;
    static constexpr int kFreedResultMs = 5000;

    explicit RamBoosterViewModel(QObject *parent = nullptr);
    explicit RamBoosterViewModel(Environment environment, QObject *parent = nullptr);
    // Stops the monitor; running scans and free-ups post nothing more.
    ~RamBoosterViewModel() override;

    const MemoryInfo &memoryInfo() const { return m_memoryInfo; }
    const QList<AppMemoryInfo> &topApps() const { return m_topApps; }
    std::optional<QUuid> expandedAppID() const { return m_expandedAppID; }
    bool isFreeing() const { return m_isFreeing; }
    quint64 freedBytes() const { return m_freedBytes; }
    bool showFreedResult() const { return m_showFreedResult; }
    const std::optional<MemoryInfo> &beforeInfo() const { return m_beforeInfo; }
    bool hasBeforeInfo() const { return m_beforeInfo.has_value(); }
    bool isMonitoring() const { return m_isMonitoring; }
    QDateTime lastMonitorUpdate() const { return m_lastMonitorUpdate; }
    double monitorInterval() const { return m_monitorInterval; }
    const QList<double> &pressureHistory() const { return m_pressureHistory; }
    // True while a monitor tick is scheduled.
    bool hasMonitorTimer() const { return m_monitorStep != 0; }

    // Byte counts of memoryInfo (total, free, used, available) and of
    // freedBytes in the memory style ("16 GB", "812.4 MB").
    QString totalRAMString() const;
    QString freeRAMString() const;
    QString usedRAMString() const;
    QString availableRAMString() const;
    QString freedRAMString() const;
    // The used fraction of memoryInfo times 100, cut towards zero; 0 when
    // the total is 0, 100 when the snapshot's counts are all 0.
    int pressurePercent() const;

    // The page's texts and figures (RamBoosterDisplay gives each rule).
    QString headerSubtitle() const;
    // pressurePercent and "%" ("73%").
    QString percentText() const;
    QString pressureText() const;
    QColor pressureColor() const;
    QList<double> ringArcEnds() const;
    // The breakdown rows in memory style: active, wired, compressed,
    // inactive ("Reclaimable") and free bytes of memoryInfo.
    QString activeText() const;
    QString wiredText() const;
    QString compressedText() const;
    QString reclaimableText() const;
    QString freeText() const;
    bool freedBannerShown() const;
    QString freedText() const;
    // Reads Environment::now.
    QString updatedText() const;
    bool historyShown() const { return m_pressureHistory.size() >= 3; }
    int intervalSegment() const;
    QSizeF chartSize() const { return m_chartSize; }
    void setChartSize(QSizeF size);
    QList<QPointF> chartLine() const;
    QList<QPointF> chartArea() const;
    bool onScreen() const { return m_onScreen; }

    // Leaving the screen stops the monitor and remembers whether it ran;
    // coming back starts it again only then, so a pause the user chose stays.
    // No effect when the value does not change.
    void setOnScreen(bool on);
    // The interval picker: 5 s for segment 0, 10 s for 1, 30 s for any other,
    // through setMonitorInterval().
    Q_INVOKABLE void chooseIntervalSegment(int segment);

    // No effect while a monitor tick is scheduled. Otherwise sets
    // isMonitoring and schedules a refresh() every monitorInterval seconds.
    Q_INVOKABLE void startMonitoring();
    // Drops the scheduled tick and clears isMonitoring.
    Q_INVOKABLE void stopMonitoring();
    Q_INVOKABLE void toggleMonitoring();
    // Sets the period. While monitoring, restarts the monitor, so the next
    // tick comes one new period from now; while stopped only the value
    // changes (no tick is scheduled). A period below 0.1 s ticks every 0.1 s.
    Q_INVOKABLE void setMonitorInterval(double seconds);
    // A new snapshot, the time, one history sample (the oldest dropped beyond
    // 60), then a top-apps scan on the utility pool whose list replaces
    // topApps unless a newer scan has started since. Returns at once.
    Q_INVOKABLE void refresh();
    // Ignored while a free-up runs. Otherwise hides the result, keeps the
    // current snapshot as beforeInfo and runs the memory service's free-up
    // on the user-initiated pool (it runs to its end even if this object
    // dies). On its end: freedBytes, isFreeing false, showFreedResult true,
    // refresh(), and showFreedResult false 5 s later. Returns at once.
    Q_INVOKABLE void freeUpRAM();
    // Unfolds `app`'s row, or folds it when it is the unfolded one; at most
    // one row is unfolded.
    Q_INVOKABLE void toggleAppExpansion(const AppMemoryInfo &app);

signals:
    void memoryInfoChanged();
    void topAppsChanged();
    void expandedAppIDChanged();
    void isFreeingChanged();
    void freedBytesChanged();
    void showFreedResultChanged();
    void beforeInfoChanged();
    void isMonitoringChanged();
    void lastMonitorUpdateChanged();
    void monitorIntervalChanged();
    void pressureHistoryChanged();
    void displayChanged();
    void chartChanged();
    void onScreenChanged();

private:
    void scheduleTick();
    void setIsMonitoring(bool on);
    void setShowFreedResult(bool on);
    void finishFreeUp(quint64 freed);

    QString expandedAppIDText() const;
    MemoryInfo beforeInfoOrEmpty() const { return m_beforeInfo.value_or(MemoryInfo()); }

    Environment m_env;
    RunGuard m_scans;
    FlowTimer::StepId m_monitorStep = 0;
    FlowTimer::StepId m_hideStep = 0;

    MemoryInfo m_memoryInfo;
    QList<AppMemoryInfo> m_topApps;
    std::optional<QUuid> m_expandedAppID;
    bool m_isFreeing = false;
    quint64 m_freedBytes = 0;
    bool m_showFreedResult = false;
    std::optional<MemoryInfo> m_beforeInfo;
    bool m_isMonitoring = true;
    QDateTime m_lastMonitorUpdate;
    double m_monitorInterval = 5.0;
    QList<double> m_pressureHistory;
    QSizeF m_chartSize;
    bool m_onScreen = true;
    bool m_resumeOnReturn = false;
};
