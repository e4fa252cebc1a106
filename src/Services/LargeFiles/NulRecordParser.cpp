/*
 * Splits chunked NUL-terminated input. feed carries an unfinished record in m_tail across calls
 * and moves each completed non-empty record into m_records. finish flushes the tail and resets the
 * state for a new stream.
 */
#include "Services/LargeFiles/NulRecordParser.h"

#include <cstring>
#include <utility>

qsizetype NulRecordParser::feed(QByteArrayView chunk)
{
    const char *begin = chunk.data();
    const char *end = begin + chunk.size();
    qsizetype nuls = 0;
    const char *start = begin;
    while (start < end) {
        const auto *nul = static_cast<const char *>(std::memchr(start, '\0', size_t(end - start)));
        if (!nul)
            break;
        ++nuls;
        m_tail.append(start, nul - start);
        // Copied before the empty check, so that after two adjacent NULs lastComplete reports an
        // empty record, not the previous one. For example, after chunks "ab" then "c\0\0d", the
        // records are "abc", the last complete record is empty and the tail is "d".
        m_last = m_tail;
        if (!m_tail.isEmpty())
            m_records.append(std::exchange(m_tail, QByteArray()));
        start = nul + 1;
    }
    m_tail.append(start, end - start);
    m_nulCount += nuls;
    return nuls;
}

QList<QByteArray> NulRecordParser::finish()
{
    if (!m_tail.isEmpty())
        m_records.append(std::exchange(m_tail, QByteArray()));
    QList<QByteArray> out = std::exchange(m_records, {});
    m_last.reset();
    m_nulCount = 0;
    return out;
}
