/*
 * Builds process records; each construction, the default one included, draws a new random id.
 */
#include "Models/AppProcessInfo.h"

AppProcessInfo::AppProcessInfo()
    : id(QUuid::createUuid())
{
}

AppProcessInfo::AppProcessInfo(QString name, double cpuUsage, double ramMB, qint32 pid)
    : id(QUuid::createUuid())
    , name(std::move(name))
    , cpuUsage(cpuUsage)
    , ramMB(ramMB)
    , pid(pid)
{
}
