#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Processor time counters summed over every processor, in the four states the
// load figures use. Read from the per-processor lines of /proc/stat:
// user = user, nice = nice, system = system + irq + softirq + steal,
// idle = idle + iowait (the kernel's guest time is already inside user).
struct CpuTicks
{
    quint64 user = 0;
    quint64 system = 0;
    quint64 idle = 0;
    quint64 nice = 0;

    // The sums at this moment from `<procRoot>/stat`; nullopt when the file
    // cannot be read or holds no per-processor line.
    static std::optional<CpuTicks> read(const QString &procRoot = QStringLiteral("/proc"));

    // Same, from the text of a stat file.
    static std::optional<CpuTicks> parse(const QByteArray &statText);
};
