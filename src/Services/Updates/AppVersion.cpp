#include "Services/Updates/AppVersion.h"

#include "Platform/Bundle.h"

QString AppVersion::current()
{
    return Bundle::main().stringForKey(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("1.0.0"));
}

QString AppVersion::buildNumber()
{
    return Bundle::main().stringForKey(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("1"));
}
