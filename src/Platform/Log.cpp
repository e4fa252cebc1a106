/*
 * Each Logger write goes either to every live TestSink, or, when there is none, to the journal
 * with subsystem and category fields, and falls back to a line on stderr. Sinks join a
 * process-wide list in their constructor and leave it in their destructor, under the same mutex
 * that write holds while it delivers. A sink is therefore never destroyed while it is capturing.
 */
#include "Platform/Log.h"

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <mutex>
#include <sys/stat.h>

#define SD_JOURNAL_SUPPRESS_LOCATION
#include <systemd/sd-journal.h>

namespace Log {

QString subsystem()
{
    return QStringLiteral("com.quenthalory.tidewisp");
}

Logger category(const QString &category)
{
    return Logger(subsystem(), category);
}


namespace {

// Function-local statics are built on first use, so the list and its mutex exist before any sink
// or logger touches them.
std::mutex &sinksMutex()
{
    static std::mutex m;
    return m;
}

QList<TestSink *> &sinks()
{
    static QList<TestSink *> list;
    return list;
}

constexpr const char *kJournalSocket = "/run/systemd/journal/socket";

} // namespace

struct TestSink::State
{
    mutable std::mutex mutex;
    QList<Record> records;
};

TestSink::TestSink()
    : d(new State)
{
    std::lock_guard lock(sinksMutex());
    sinks().append(this);
}

TestSink::~TestSink()
{
    {
        std::lock_guard lock(sinksMutex());
        sinks().removeOne(this);
    }
    delete d;
}

QList<Record> TestSink::records() const
{
    std::lock_guard lock(d->mutex);
    return d->records;
}

void TestSink::clear()
{
    std::lock_guard lock(d->mutex);
    d->records.clear();
}

void TestSink::capture(const Record &record)
{
    std::lock_guard lock(d->mutex);
    d->records.append(record);
}

bool journalAvailable()
{
    struct stat st;
    return ::stat(kJournalSocket, &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace Log

Logger::Logger(QString subsystem, QString category)
    : m_subsystem(std::move(subsystem))
    , m_category(std::move(category))
{
}

void Logger::info(const QString &message) const
{
    write(Log::Info, message);
}

void Logger::error(const QString &message) const
{
    write(Log::Error, message);
}

void Logger::write(int priority, const QString &message) const
{
    {
        std::lock_guard lock(Log::sinksMutex());
        // While any sink is alive, records go to the sinks only, and the journal and stderr are
        // skipped.
        if (!Log::sinks().isEmpty()) {
            const Log::Record record{m_subsystem, m_category, priority, message};
            for (Log::TestSink *sink : Log::sinks())
                sink->capture(record);
            return;
        }
    }

    const QByteArray text = message.toUtf8();
    const QByteArray subsystem = m_subsystem.toUtf8();
    const QByteArray category = m_category.toUtf8();
    // The socket is checked on every write, so the destination follows the journal as it starts or
    // stops.
    if (Log::journalAvailable()) {
        // The message goes in as a "%s" argument: text from file names or
        // other programs must never be read as a format.
        const int rc = sd_journal_send("MESSAGE=%s", text.constData(),
                                       "PRIORITY=%d", priority,
                                       "SYSLOG_IDENTIFIER=%s", "tidewisp",
                                       "TIDEWISP_SUBSYSTEM=%s", subsystem.constData(),
                                       "TIDEWISP_CATEGORY=%s", category.constData(),
                                       nullptr);
        // sd_journal_send returns a negative errno on failure; the message then goes to stderr
        // instead.
        if (rc >= 0)
            return;
    }
    // Priorities at or below Error (3) print as "error" and all others as "info".
    std::fprintf(stderr, "tidewisp[%s/%s] %s: %s\n", subsystem.constData(), category.constData(),
                 priority <= Log::Error ? "error" : "info", text.constData());
}
