/*
 * Feeds find's output to a record parser and hands out progress reports at spaced-out intervals.
 */
#include "Services/LargeFiles/FindLiveReader.h"

#include "Platform/StrictUtf8.h"

std::optional<FindLiveReader::Report> FindLiveReader::read(QByteArrayView chunk, qint64 nowMs)
{
    if (chunk.isEmpty())
        return std::nullopt;
    const qsizetype completed = m_parser.feed(chunk);
    if (completed < 1 || nowMs - m_lastReportMs <= kReportIntervalMs)
        return std::nullopt;
    // The report time is stamped before the last path is checked, so a missing path still restarts
    // the interval.
    m_lastReportMs = nowMs;
    const std::optional<QByteArray> &last = m_parser.lastComplete();
    if (!last)
        return std::nullopt;
    return Report{decodeStrictUtf8(*last).value_or(QString()), m_parser.nulCount()};
}
