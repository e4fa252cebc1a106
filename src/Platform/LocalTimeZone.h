#pragma once

#include <QByteArray>
#include <QString>
#include <QTimeZone>

#include <optional>

// The zone the C library keeps local time in, as a QTimeZone. Qt 6.4 reads
// $TZ only as a zone name, so a file path there (":/usr/share/zoneinfo/...")
// left Qt without a zone while the C library used one; this reads $TZ the way
// the C library does.
class LocalTimeZone
{
public:
    struct Sources
    {
        // $TZ; nullopt when unset.
        std::optional<QByteArray> tz;
        // Folder of the zone files.
        QString zoneInfoRoot;
        // The zone file used when TZ is unset.
        QString localTimeFile;
    };

    // This process's sources: $TZ, $TZDIR when set and not empty (else
    // /usr/share/zoneinfo) and /etc/localtime. Any thread; reads only the
    // environment.
    static Sources system();

    // The zone of `sources`: TZ unset names `localTimeFile`; TZ empty, or ":"
    // alone, is UTC; one leading ':' is dropped; an absolute path names a zone
    // file, anything else a file under `zoneInfoRoot`. A zone file (TZif) is
    // the zone its path names under the root (links followed), else the zone
    // of the rule at its end. A value that names no zone file is taken as a
    // zone name or a POSIX rule (e.g. "CET-1CEST,M3.5.0,M10.5.0/3"). UTC when
    // none of these gives a zone: never invalid. Any thread; reads at most the
    // one zone file and never writes.
    static QTimeZone resolve(const Sources &sources);

    // The POSIX TZ rule that ends a zone file of version 2 or later (the
    // text between the last two newlines after the second data block);
    // empty when the bytes are not such a file, are cut short, or carry no
    // rule. Pure.
    static QByteArray footerRule(const QByteArray &tzif);
};
