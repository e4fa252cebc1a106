/*
 * Looks through the stat text line by line for the first "btime " line whose number parses; a line
 * that does not parse is passed over.
 */
#include "Platform/BootTime.h"

#include "Platform/KernelFile.h"

#include <QList>

namespace BootTime {

std::optional<qint64> read(const QString &procRoot)
{
    const auto text = KernelFile::read(procRoot + QStringLiteral("/stat"));
    if (!text)
        return std::nullopt;
    for (const QByteArray &line : text->split('\n')) {
        if (!line.startsWith("btime "))
            continue;
        bool ok = false;
        // mid(6) drops the six characters of "btime ".
        const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
        if (ok)
            return seconds;
    }
    return std::nullopt;
}

} // namespace BootTime
