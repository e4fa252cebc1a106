#pragma once

#include <QList>
#include <QString>

// The process log: records go to the systemd journal (stderr when there is no
// journal), with the subsystem and category as fields of their own.
class Logger
{
public:
    // `subsystem` is e.g. "com.quenthalory.tidewisp"; `category` names the
    // component in kebab case ("cleaner", "app-uninstaller").
    Logger(QString subsystem, QString category);

    // Writes `message` as it is (no format expansion) at info priority (6).
    void info(const QString &message) const;
    // Writes `message` as it is at error priority (3).
    void error(const QString &message) const;

    QString subsystem() const { return m_subsystem; }
    QString category() const { return m_category; }

private:
    void write(int priority, const QString &message) const;

    QString m_subsystem;
    QString m_category;
};

namespace Log {

// The program's own log subsystem, "com.quenthalory.tidewisp".
QString subsystem();
// A logger of the program's subsystem for `category` (kebab case: "cleaner").
Logger category(const QString &category);

enum Priority { Error = 3, Info = 6 };

struct Record
{
    QString subsystem;
    QString category;
    int priority = Info; // 6 info, 3 error
    QString message;
};

// Captures every record written anywhere in the process while it is alive;
// while one is alive records go to the sinks only, so tests neither fill the
// machine's journal nor their own output. Thread-safe. Sinks may nest; each
// sees the records written during its own life.
class TestSink
{
public:
    TestSink();
    ~TestSink();
    TestSink(const TestSink &) = delete;
    TestSink &operator=(const TestSink &) = delete;

    // The records captured so far, oldest first.
    QList<Record> records() const;
    // Forgets the records captured so far.
    void clear();

private:
    friend class ::Logger;
    void capture(const Record &record);
    struct State;
    State *d;
};

// Where records go: true when the journal socket exists (decided per write,
// so a journal that appears or goes away is followed).
bool journalAvailable();

} // namespace Log
