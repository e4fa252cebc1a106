#include "Platform/XdgFolders.h"

#include <QDir>

namespace XdgFolders {

namespace {

QString folder(const char *variable, const QString &underHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + underHome;
}

} // namespace

QString configHome()
{
    return folder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString dataHome()
{
    return folder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

} // namespace XdgFolders
