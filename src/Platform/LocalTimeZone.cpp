#include "Platform/LocalTimeZone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Zone files are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxZoneFileBytes = 1 << 20;
constexpr qsizetype kHeaderBytes = 44;

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Size of the data block after the header at `at`, with times of `timeBytes`;
// nullopt when the header does not fit.
std::optional<quint64> dataBlockSize(const QByteArray &bytes, qsizetype at, quint64 timeBytes)
{
    if (at < 0 || bytes.size() - at < kHeaderBytes || !bytes.mid(at, 4).startsWith("TZif"))
        return std::nullopt;
    const quint64 isUtCount = bigEndian32(bytes, at + 20);
    const quint64 isStdCount = bigEndian32(bytes, at + 24);
    const quint64 leapCount = bigEndian32(bytes, at + 28);
    const quint64 timeCount = bigEndian32(bytes, at + 32);
    const quint64 typeCount = bigEndian32(bytes, at + 36);
    const quint64 charCount = bigEndian32(bytes, at + 40);
    return timeCount * (timeBytes + 1) + typeCount * 6 + charCount + leapCount * (timeBytes + 4) + isStdCount
        + isUtCount;
}

// The zone a path under the zone root names ("Europe/Berlin"), trying the
// path as written and with its links followed (/etc/localtime is usually a
// link into the root).
std::optional<QTimeZone> zoneNamedByPath(const QString &path, const QString &root)
{
    const QStringList roots{QDir::cleanPath(root), QFileInfo(root).canonicalFilePath()};
    const QStringList paths{QDir::cleanPath(QFileInfo(path).absoluteFilePath()), QFileInfo(path).canonicalFilePath()};
    for (const QString &p : paths) {
        for (const QString &r : roots) {
            if (r.isEmpty() || p.isEmpty() || !p.startsWith(r + QLatin1Char('/')))
                continue;
            const QTimeZone zone(QFile::encodeName(p.mid(r.size() + 1)));
            if (zone.isValid())
                return zone;
        }
    }
    return std::nullopt;
}

} // namespace

LocalTimeZone::Sources LocalTimeZone::system()
{
    Sources s;
    if (qEnvironmentVariableIsSet("TZ"))
        s.tz = qgetenv("TZ");
    const QByteArray dir = qgetenv("TZDIR");
    s.zoneInfoRoot = dir.isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : QFile::decodeName(dir);
    s.localTimeFile = QStringLiteral("/etc/localtime");
    return s;
}

QByteArray LocalTimeZone::footerRule(const QByteArray &tzif)
{
    if (!tzif.startsWith("TZif") || tzif.size() < kHeaderBytes || tzif.at(4) == '\0')
        return {}; // version 1 files carry no rule
    const auto firstBlock = dataBlockSize(tzif, 0, 4);
    if (!firstBlock || *firstBlock > quint64(tzif.size()))
        return {};
    const qsizetype second = kHeaderBytes + qsizetype(*firstBlock);
    const auto secondBlock = dataBlockSize(tzif, second, 8);
    if (!secondBlock || *secondBlock > quint64(tzif.size()))
        return {};
    const quint64 footer = quint64(second) + kHeaderBytes + *secondBlock;
    if (footer >= quint64(tzif.size()) || tzif.at(qsizetype(footer)) != '\n')
        return {};
    const qsizetype start = qsizetype(footer) + 1;
    const qsizetype end = tzif.indexOf('\n', start);
    if (end < 0)
        return {};
    return tzif.mid(start, end - start);
}

QTimeZone LocalTimeZone::resolve(const Sources &sources)
{
    QString name;
    if (!sources.tz) {
        name = sources.localTimeFile;
    } else {
        QByteArray value = *sources.tz;
        if (value.startsWith(':'))
            value.remove(0, 1);
        if (value.isEmpty())
            return QTimeZone::utc();
        name = QFile::decodeName(value);
    }

    const QString path = name.startsWith(QLatin1Char('/')) ? name : sources.zoneInfoRoot + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(kMaxZoneFileBytes);
        if (bytes.startsWith("TZif")) {
            if (const auto zone = zoneNamedByPath(path, sources.zoneInfoRoot))
                return *zone;
            // A copy outside the root (a copied /etc/localtime): its rule
            // gives today's offsets.
            if (const QByteArray rule = footerRule(bytes); !rule.isEmpty()) {
                const QTimeZone zone(rule);
                if (zone.isValid())
                    return zone;
            }
            return QTimeZone::utc();
        }
    }
    if (!sources.tz)
        return QTimeZone::utc();
    // No zone file: a zone name the system knows otherwise, or a POSIX rule.
    const QTimeZone zone(QFile::encodeName(name));
    return zone.isValid() ? zone : QTimeZone::utc();
}
