#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// When the machine started, in whole seconds since 1970: the "btime" line of
// <procRoot>/stat. nullopt when the file or the line cannot be read.
namespace BootTime {
std::optional<qint64> read(const QString &procRoot = QStringLiteral("/proc"));
}
