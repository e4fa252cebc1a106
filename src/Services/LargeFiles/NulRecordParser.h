#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

#include <optional>

// Splits a stream of NUL-terminated records ("find -print0" output) that
// arrives in chunks cut anywhere, a record's bytes split across several
// chunks included. Records are bytes: decoding is the caller's business.
// Pure; one thread at a time.
class NulRecordParser
{
public:
    // Takes the next chunk and returns the number of NUL bytes in it. Every
    // record a NUL completes is kept, except empty ones (two NULs in a row).
    qsizetype feed(QByteArrayView chunk);

    // Every NUL seen so far, empty records' included.
    qint64 nulCount() const { return m_nulCount; }

    // The bytes between the last NUL and the one before it (or the start of
    // the stream), empty when those two NULs are adjacent; nullopt before
    // the first NUL.
    const std::optional<QByteArray> &lastComplete() const { return m_last; }

    // Ends the stream and returns every non-empty record in stream order;
    // bytes after the last NUL count as one more record. The parser is then
    // empty, ready for another stream.
    QList<QByteArray> finish();

private:
    QList<QByteArray> m_records;
    QByteArray m_tail; // bytes after the last NUL
    std::optional<QByteArray> m_last;
    qint64 m_nulCount = 0;
};
