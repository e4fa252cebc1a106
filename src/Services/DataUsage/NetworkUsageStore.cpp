#include "Services/DataUsage/NetworkUsageStore.h"

#include "Platform/FileOps.h"
#include "Platform/LocalTimeZone.h"
#include "Platform/Log.h"
#include "Platform/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

const QString NetworkUsageStore::fileName = QStringLiteral("network_usage.json");
const QString NetworkUsageStore::ioQueueLabel = QStringLiteral("com.quenthalory.tidewisp.network-usage-io");
const QString NetworkUsageStore::stateQueueLabel = QStringLiteral("com.quenthalory.tidewisp.network-usage-state");

namespace {

constexpr quint64 kMaxBytesPerSample = 1'000'000'000;

const Logger &usageStoreLogger()
{
    static const Logger log = Log::category(QStringLiteral("network-usage"));
    return log;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Added bytes between two raw readings of a 32-bit interface counter: the
// difference of the low 32 bits modulo 2^32 (a wrapped counter still gives the
// traffic), never more than one sample may plausibly carry.
quint64 counterDelta(quint64 current, quint64 previous)
{
    const quint32 delta = quint32(current) - quint32(previous);
    return std::min<quint64>(delta, kMaxBytesPerSample);
}

// The zone the C library keeps local time in, so days end where the user's
// clock says; never invalid (that would date every day 1 January 1970).
QTimeZone systemZone(const NetworkUsageStore::Options &options)
{
    LocalTimeZone::Sources sources = LocalTimeZone::system();
    if (!options.zoneInfoRoot.isEmpty())
        sources.zoneInfoRoot = options.zoneInfoRoot;
    if (!options.localTimeFile.isEmpty())
        sources.localTimeFile = options.localTimeFile;
    return LocalTimeZone::resolve(sources);
}

int monthIndex(const QDate &date)
{
    return date.year() * 12 + date.month() - 1;
}

} // namespace

QString NetworkUsageStore::standardFolder()
{
    // The same rule as every other data folder of the program (Qt 6.4 would
    // take a relative $XDG_DATA_HOME as it stands).
    return XdgFolders::dataHome() + QStringLiteral("/Tidewisp");
}

NetworkUsageStore::NetworkUsageStore(QObject *parent)
    : NetworkUsageStore(Options{}, parent)
{
}

NetworkUsageStore::NetworkUsageStore(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_zone(m_options.timeZone.isValid() ? m_options.timeZone : systemZone(m_options))
    , m_folder(m_options.folder.isEmpty() ? standardFolder() : m_options.folder)
    , m_filePath(m_folder + QLatin1Char('/') + fileName)
    , m_back(this)
    , m_stateQueue(stateQueueLabel)
    , m_ioQueue(ioQueueLabel)
{
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_options.moveAside)
        m_options.moveAside = [](const QString &from, const QString &to) {
            return FileOps::renameNoReplace(QFile::encodeName(from), QFile::encodeName(to)) == 0;
        };
    if (!m_options.replaceFile)
        m_options.replaceFile = [](const QString &from, const QString &to) {
            return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        };
    if (!m_options.openLockFile)
        m_options.openLockFile = [](const QByteArray &path, int flags) {
            return ::open(path.constData(), flags | O_CLOEXEC, 0600);
        };

    QDir().mkpath(m_folder); // a failure shows later as failed writes, which are dropped

    // One recorder per user: two copies would count the same traffic twice or
    // overwrite each other's days.
    const QByteArray lockPath = QFile::encodeName(m_filePath + QStringLiteral(".lock"));
    m_lockFd = m_options.openLockFile(lockPath, O_RDWR | O_CREAT);
    if (m_lockFd < 0) {
        // A lock needs no write access: an existing lock file in a read-only
        // folder, or one left at mode 0400, still locks when opened to read.
        const int writeError = errno;
        m_lockFd = m_options.openLockFile(lockPath, O_RDONLY);
        const int readError = errno;
        if (m_lockFd < 0) {
            // With no file to open read-only, why it could not be made is the news.
            const int error = readError == ENOENT ? writeError : readError;
            m_notRecordingReason = QStringLiteral("the lock file %1 cannot be opened (%2)")
                                       .arg(QFile::decodeName(lockPath), errnoText(error));
            usageStoreLogger().error(QStringLiteral("Cannot open the lock file %1: %2; data usage is not recorded in this run")
                               .arg(QFile::decodeName(lockPath), errnoText(error)));
        }
    }
    if (m_lockFd >= 0 && ::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
        m_isRecorder = true;
    } else if (m_lockFd >= 0) {
        const int error = errno;
        ::close(m_lockFd);
        m_lockFd = -1;
        if (error == EWOULDBLOCK) {
            m_notRecordingReason = QStringLiteral("another copy records data usage");
            usageStoreLogger().info(QStringLiteral("Another copy records data usage; this copy shows the data it read and saves nothing"));
        } else {
            m_notRecordingReason = QStringLiteral("the lock file %1 cannot be locked (%2)")
                                       .arg(QFile::decodeName(lockPath), errnoText(error));
            usageStoreLogger().error(QStringLiteral("Cannot lock %1: %2; data usage is not recorded in this run")
                               .arg(QFile::decodeName(lockPath), errnoText(error)));
        }
    }

    readFile();
}

NetworkUsageStore::~NetworkUsageStore()
{
    waitForSaves();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void NetworkUsageStore::readFile()
{
    QFileInfo info(m_filePath);
    if (!info.exists() && !info.isSymLink())
        return; // no history yet: the first save creates the file

    QString reason;
    std::optional<UsageData> read;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            reason = file.errorString();
        else
            read = UsageData::decode(bytes, &reason);
    }

    if (read) {
        m_data = std::move(*read);
        // Traffic while the program was not running is never counted, and each
        // run announces the cap thresholds afresh.
        m_data.lastCounters.clear();
        m_data.lastNotifiedPercent = 0;
        return;
    }

    if (!m_isRecorder) {
        usageStoreLogger().error(QStringLiteral("Cannot read %1 (%2); showing no usage data").arg(m_filePath, reason));
        return;
    }
    // Keep the unreadable history for the user instead of overwriting it.
    const QString stamp = now().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base = m_filePath + QStringLiteral(".corrupt-") + stamp;
    QString aside;
    int error = 0;
    for (int n = 1; n <= 100 && aside.isEmpty(); ++n) {
        const QString candidate = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        errno = 0;
        if (m_options.moveAside(m_filePath, candidate))
            aside = candidate;
        else if ((error = errno) != EEXIST)
            break;
    }
    if (!aside.isEmpty()) {
        usageStoreLogger().error(QStringLiteral("Cannot read %1 (%2); moved it to %3 and started with empty usage data")
                           .arg(m_filePath, reason, aside));
    } else {
        m_savingDisabled = true;
        usageStoreLogger().error(QStringLiteral("Cannot read %1 (%2) and cannot move it aside (%3); usage data will not be saved in this run")
                           .arg(m_filePath, reason, error ? errnoText(error) : QStringLiteral("unknown error")));
    }
}

QDateTime NetworkUsageStore::now() const
{
    return m_options.clock().toTimeZone(m_zone);
}

void NetworkUsageStore::setData(const UsageData &data)
{
    m_data = data;
    emit dataChanged();
}

void NetworkUsageStore::publishLater()
{
    // Called on the state queue while the main thread waits for it: a blocking
    // post would deadlock.
    m_back.post([this] { emit dataChanged(); });
}

void NetworkUsageStore::recordSample(const CurrentBytes &currentBytes)
{
    if (!m_isRecorder)
        return;
    m_stateQueue.sync([&] {
        const double todayStart = UsageTime::fromDateTime(now().date().startOfDay(m_zone));
        // Inequality, not order: after the clock was set back, a record for the
        // earlier day follows the later one.
        if (m_data.dailyRecords.isEmpty() || m_data.dailyRecords.constLast().date != todayStart)
            m_data.dailyRecords.append(DailyUsage(todayStart));
        DailyUsage &target = m_data.dailyRecords.last();

        for (auto it = currentBytes.cbegin(); it != currentBytes.cend(); ++it) {
            // Counters restart from 0 when an interface is re-created (a new
            // kernel index): taken as a 32-bit wrap they would book up to 10^9
            // bytes that never flowed. One that missed a reading and returns
            // with the same index keeps its counters, and the traffic it
            // carried meanwhile counts.
            const auto seen = m_lastSeen.constFind(it.key());
            const bool sameInterface = seen != m_lastSeen.cend() && *seen == it->kernelIndex;
            const auto previous = m_data.lastCounters.constFind(it.key());
            if (sameInterface && previous != m_data.lastCounters.cend()) {
                if (const quint64 down = counterDelta(it->down, previous->down); down > 0)
                    target.downloadByInterface[it.key()] += down;
                if (const quint64 up = counterDelta(it->up, previous->up); up > 0)
                    target.uploadByInterface[it.key()] += up;
            }
            m_data.lastCounters.insert(it.key(), UsageData::CounterPair{it->down, it->up});
            m_lastSeen.insert(it.key(), it->kernelIndex);
        }
        m_data.lastPollDate = UsageTime::fromDateTime(now());
        publishLater();
        saveIfNeeded(false);
    });
}

void NetworkUsageStore::saveIfNeeded(bool force)
{
    const QDateTime current = now();
    const double nowSeconds = UsageTime::fromDateTime(current);
    // A clock set back must not hold saves until it passes the old save time:
    // that could keep days of traffic in memory only.
    const double sinceLastSave = nowSeconds - m_lastSaveDate;
    if (!force && sinceLastSave >= 0 && sinceLastSave < saveInterval)
        return;
    if (!m_isRecorder || m_savingDisabled) {
        // Why was logged at start; a change the user made is worth a line of its own.
        if (force)
            usageStoreLogger().info(QStringLiteral("Data usage change applied in memory only, not saved: %1")
                              .arg(m_isRecorder ? QStringLiteral("the unreadable usage file could not be moved aside")
                                                : m_notRecordingReason));
        return;
    }
    m_lastSaveDate = nowSeconds;

    // The cutoff is taken with the request so the I/O queue never reads the clock.
    QDateTime cutoffMoment = current.addMonths(-13);
    if (!cutoffMoment.isValid())
        cutoffMoment = current;
    const double cutoff = UsageTime::fromDateTime(cutoffMoment);

    // The I/O queue gets bytes of its own, never a copy of m_data: its maps
    // would stay shared with this queue's, whose next sample writes them after
    // reading the share count without ordering (Qt's implicit sharing), a
    // race with the I/O queue's reads.
    const bool hasOld = std::any_of(m_data.dailyRecords.cbegin(), m_data.dailyRecords.cend(),
                                    [cutoff](const DailyUsage &d) { return d.date < cutoff; });
    m_ioQueue.async([bytes = m_data.encode(), path = m_filePath, hasOld, cutoff, replace = m_options.replaceFile,
                     this, back = m_back] {
        // A failed write is dropped; the next save rewrites everything.
        FileOps::writeAtomically(path, bytes, replace);
        if (!hasOld)
            return;
        back.post([this, cutoff] {
            m_data.dailyRecords.removeIf([cutoff](const DailyUsage &d) { return d.date < cutoff; });
            emit dataChanged();
        });
    });
}

void NetworkUsageStore::waitForSaves()
{
    m_ioQueue.sync([] {});
}

void NetworkUsageStore::setDataCap(std::optional<double> capGB)
{
    m_data.dataCapGB = (capGB && *capGB > 0) ? capGB : std::nullopt;
    m_data.lastNotifiedPercent = 0;
    m_lastNoticeMonth.reset();
    emit dataChanged();
    saveIfNeeded(true);
}

void NetworkUsageStore::noteCapNotice(double threshold)
{
    m_data.lastNotifiedPercent = threshold;
    m_lastNoticeMonth = monthIndex(now().date());
    emit dataChanged();
    saveIfNeeded(true);
}

void NetworkUsageStore::forgetCapNoticeIfNewMonth()
{
    if (!m_lastNoticeMonth || *m_lastNoticeMonth == monthIndex(now().date()))
        return;
    m_lastNoticeMonth.reset();
    m_data.lastNotifiedPercent = 0;
    emit dataChanged();
}

QDateTime NetworkUsageStore::monthStart(const QDateTime &moment) const
{
    const QDate date = moment.date();
    return QDate(date.year(), date.month(), 1).startOfDay(m_zone);
}

std::pair<quint64, quint64> NetworkUsageStore::thisMonthTotal() const
{
    const QDateTime start = monthStart(now());
    if (!start.isValid())
        return {0, 0};
    const double from = UsageTime::fromDateTime(start);
    quint64 down = 0, up = 0;
    for (const DailyUsage &d : m_data.dailyRecords) {
        if (d.date >= from) {
            down += d.totalDownload();
            up += d.totalUpload();
        }
    }
    return {down, up};
}

QList<DailyUsage> NetworkUsageStore::currentMonthDays() const
{
    const QDateTime start = monthStart(now());
    if (!start.isValid())
        return {};
    const double from = UsageTime::fromDateTime(start);
    QList<DailyUsage> days;
    for (const DailyUsage &d : m_data.dailyRecords)
        if (d.date >= from)
            days.append(d);
    return days;
}

QList<DailyUsage> NetworkUsageStore::last7Days() const
{
    const QDateTime current = now();
    QDateTime limit = current.date().startOfDay(m_zone).addDays(-7);
    if (!limit.isValid())
        limit = current;
    const double after = UsageTime::fromDateTime(limit);
    QList<DailyUsage> days;
    for (const DailyUsage &d : m_data.dailyRecords)
        if (d.date > after)
            days.append(d);
    return days;
}

QList<MonthlyUsage> NetworkUsageStore::last12Months() const
{
    const QDateTime current = now();
    QList<MonthlyUsage> months;
    for (int k = -11; k <= 0; ++k) {
        const QDate day = current.addMonths(k).date();
        const QDateTime start = QDate(day.year(), day.month(), 1).startOfDay(m_zone);
        const double from = UsageTime::fromDateTime(start);
        const double to = UsageTime::fromDateTime(start.addMonths(1));
        MonthlyUsage month;
        month.year = day.year();
        month.month = day.month();
        for (const DailyUsage &d : m_data.dailyRecords) {
            if (d.date >= from && d.date < to) {
                month.totalDownload += d.totalDownload();
                month.totalUpload += d.totalUpload();
            }
        }
        months.append(month);
    }
    return months;
}

QStringList NetworkUsageStore::knownInterfaces() const
{
    QStringList names;
    for (const DailyUsage &d : m_data.dailyRecords) {
        names += d.downloadByInterface.keys();
        names += d.uploadByInterface.keys();
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<DailyUsage> NetworkUsageStore::lastRecord() const
{
    if (m_data.dailyRecords.isEmpty())
        return std::nullopt;
    return m_data.dailyRecords.constLast();
}
