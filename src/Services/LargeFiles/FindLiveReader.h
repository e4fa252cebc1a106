#pragma once

#include "Services/LargeFiles/NulRecordParser.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The live phase of the large-file search: takes find's output chunk by
// chunk and says when to tell the page about it. A report names the most
// recent complete path and the number of paths so far; it comes only after a
// chunk that completed at least one path, and only when more than 200 ms
// have passed since the last report (or the start). Times are milliseconds on
// one clock chosen by the caller. Pure; one thread at a time.
class FindLiveReader
{
public:
    struct Report
    {
        QString text; // empty when the path is not valid UTF-8
        qint64 count = 0;
    };

    // The interval a report must exceed.
    static constexpr qint64 kReportIntervalMs = 200;

    explicit FindLiveReader(qint64 startMs)
        : m_lastReportMs(startMs)
    {
    }

    // Takes a chunk read at `nowMs` and returns the report it triggers, if
    // any. An empty chunk changes nothing.
    std::optional<Report> read(QByteArrayView chunk, qint64 nowMs);

    // Takes the rest of the output after find has ended, without reporting.
    void append(QByteArrayView chunk) { m_parser.feed(chunk); }

    // When the last report was made (the start before the first one).
    qint64 lastReportMs() const { return m_lastReportMs; }

    // The paths read, as bytes in find's order (see NulRecordParser::finish).
    QList<QByteArray> finish() { return m_parser.finish(); }

private:
    NulRecordParser m_parser;
    qint64 m_lastReportMs;
};
