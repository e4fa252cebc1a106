/*
 * Reads two version keys of a bundle's information list, falling back to fixed texts when a key
 * yields nothing.
 */
#include "Services/Updates/AppVersion.h"

#include "Platform/Bundle.h"

QString AppVersion::current(const Bundle &main)
{
    return main.stringForKey(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("1.0.0"));
}

QString AppVersion::buildNumber(const Bundle &main)
{
    return main.stringForKey(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("1"));
}
