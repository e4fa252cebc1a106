#pragma once

#include "Models/UsageData.h"
#include "Platform/Dispatch.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <utility>

// Keeps the data-usage history: turns the raw per-interface byte counters of
// each sample into per-day amounts, saves them to network_usage.json (at most
// every 10 s unless forced), prunes records older than 13 months and answers
// the usage queries. Lives on the main thread.
//
// Only one running copy records: the store that holds the lock file beside the
// usage file records samples, posts cap notices and saves. Another copy shows
// what it read at start and writes nothing.
class NetworkUsageStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(UsageData data READ data NOTIFY dataChanged)
    Q_PROPERTY(QStringList knownInterfaces READ knownInterfaces NOTIFY dataChanged)
    Q_PROPERTY(bool isRecorder READ isRecorder CONSTANT)

public:
    using Clock = std::function<QDateTime()>;

    // One interface's raw counters at a sample.
    struct InterfaceCounters
    {
        quint64 down = 0;
        quint64 up = 0;
        // The kernel's index of the interface; a new one means a re-created
        // interface whose counters restarted. 0 when unknown.
        unsigned kernelIndex = 0;
    };
    // Current raw counters per interface name.
    using CurrentBytes = QMap<QString, InterfaceCounters>;

    struct Options
    {
        // Folder of network_usage.json; empty: standardFolder().
        QString folder;
        // The current time; empty: the system clock. Called on the main thread
        // and on the state queue (never at the same time).
        Clock clock;
        // Zone of the calendar days and months; invalid: the zone the C
        // library uses now (UTC when $TZ names none).
        QTimeZone timeZone;
        // Moves an unreadable file aside without replacing anything; empty:
        // renameat2(RENAME_NOREPLACE). A seam for tests.
        std::function<bool(const QString &from, const QString &to)> moveAside;
        // Puts a finished temporary file in the usage file's place, on the I/O
        // queue; empty: rename(2). A seam for tests.
        std::function<bool(const QString &from, const QString &to)> replaceFile;
        // Opens the lock file as open(2) does (flags without O_CLOEXEC, which
        // is added), setting errno on failure; empty: open(2). A seam for tests.
        std::function<int(const QByteArray &path, int flags)> openLockFile;
        // Where the system zone is found when `timeZone` is invalid, as the C
        // library reads $TZ: zone files under `zoneInfoRoot` (empty: $TZDIR,
        // else /usr/share/zoneinfo), `localTimeFile` when TZ is unset (empty:
        // /etc/localtime).
        QString zoneInfoRoot;
        QString localTimeFile;
    };

    static constexpr double saveInterval = 10.0;
    static const QString fileName;             // "network_usage.json"
    static const QString ioQueueLabel;         // "com.quenthalory.tidewisp.network-usage-io"
    static const QString stateQueueLabel;      // "com.quenthalory.tidewisp.network-usage-state"

    // "Tidewisp" under the user's data folder ($XDG_DATA_HOME when it is an
    // absolute path, else ~/.local/share).
    static QString standardFolder();

    // Builds the store on the main thread: creates the folder (errors ignored),
    // takes the lock (opening an existing lock file read-only when it cannot be
    // opened for writing) and reads the file. A readable file's content is published
    // with the last counters emptied and the last notified percentage at 0. A
    // file that exists but cannot be read or decoded is renamed aside
    // (".corrupt-<time>") and logged, and the defaults are used; when that
    // rename fails, this run never saves. Nothing is pruned or saved here.
    explicit NetworkUsageStore(QObject *parent = nullptr);
    explicit NetworkUsageStore(Options options, QObject *parent = nullptr);
    // Waits for queued writes, then releases the lock.
    ~NetworkUsageStore() override;

    // The whole history. Main thread.
    const UsageData &data() const { return m_data; }
    // Replaces the whole history (main thread); announces the change, saves
    // nothing.
    void setData(const UsageData &data);

    // Records one sample synchronously on the state queue (the caller waits):
    // appends today's record when the last one is for another day, adds each
    // known interface's 32-bit modular counter difference, capped at
    // 1,000,000,000 bytes and only when above 0, stores the counters and the poll
    // time, announces `data` by an asynchronous post to the main thread and
    // saves unless the last save was under 10 s ago. An interface seen for the
    // first time in this run, or with another kernel index than when it was
    // last seen (re-created), only stores its counters; one that was absent
    // from some samples and returns with the same index counts against the
    // counters it left. Does nothing unless this store is the recorder. Main
    // thread.
    void recordSample(const CurrentBytes &currentBytes);

    // Saves a copy of `data` on the I/O queue unless `force` is false and the
    // latest save started less than 10 s ago (a save dated in the future, after
    // the clock was set back, does not hold this one back); after the write,
    // records older than 13 months are pruned from the live data. A store that
    // is not the recorder, or that could not move a bad file aside, saves
    // nothing and logs that the change was not saved.
    void saveIfNeeded(bool force);

    // The cap picker's write: sets the cap (none for 0 or less), forgets what
    // was announced, announces and saves at once.
    void setDataCap(std::optional<double> capGB);

    // Cap-check memory, main thread. `noteCapNotice` stores the announced
    // threshold with the month of the current time, announces and saves at
    // once. `forgetCapNoticeIfNewMonth` sets the announced threshold back to 0
    // when the current month differs from that of the last notice.
    void noteCapNotice(double threshold);
    void forgetCapNoticeIfNewMonth();

    // Queries over the live data from the current time in the store's zone.
    // (down, up) totals of the records dated in the current calendar month.
    std::pair<quint64, quint64> thisMonthTotal() const;
    // Records dated in the current calendar month, in list order.
    QList<DailyUsage> currentMonthDays() const;
    // Records dated after the start of today moved back 7 calendar days.
    QList<DailyUsage> last7Days() const;
    // Twelve months, oldest first, the current one last; months without records are 0.
    QList<MonthlyUsage> last12Months() const;
    // Sorted names of every interface in any record.
    QStringList knownInterfaces() const;

    // The last record, or nullopt when there is none.
    std::optional<DailyUsage> lastRecord() const;

    // True when this store holds the lock and so records, notifies and saves.
    bool isRecorder() const { return m_isRecorder; }
    QString filePath() const { return m_filePath; }
    QTimeZone timeZone() const { return m_zone; }
    // The current time from the store's clock, in the store's zone.
    QDateTime now() const;
    // Blocks until every save queued so far has been written (tests, shutdown).
    void waitForSaves();

signals:
    void dataChanged();

private:
    void readFile();
    void publishLater();
    // Start of the month containing `moment`, in the store's zone.
    QDateTime monthStart(const QDateTime &moment) const;

    Options m_options;
    QTimeZone m_zone;
    QString m_folder;
    QString m_filePath;
    UsageData m_data;
    double m_lastSaveDate = UsageTime::distantPast;
    bool m_isRecorder = false;
    bool m_savingDisabled = false;
    int m_lockFd = -1;
    // Why this store does not record, for the log of a change it cannot save.
    QString m_notRecordingReason;
    // Every interface sampled in this run with the kernel index it had when
    // last seen (kept while it is absent): only a difference against that same
    // interface is traffic. State queue.
    QHash<QString, unsigned> m_lastSeen;
    // Year * 12 + month - 1 of the last cap notice, in memory only.
    std::optional<int> m_lastNoticeMonth;
    // The way back from the queues (made on the main thread, in the constructor).
    Dispatch::Handoff m_back;

    // Declared last so they are drained first on destruction, while the rest
    // of the store still exists.
    Dispatch::SerialQueue m_stateQueue;
    Dispatch::SerialQueue m_ioQueue;
};
