/*
 * Constructs network interface records, giving each one a freshly generated random UUID as its id.
 */
#include "Pages/Monitor/NetworkInterface.h"

#include <utility>

NetworkInterface::NetworkInterface()
    : id(QUuid::createUuid())
{
}

NetworkInterface::NetworkInterface(QString name, QString address, bool isActive)
    : id(QUuid::createUuid())
    , name(std::move(name))
    , address(std::move(address))
    , isActive(isActive)
{
}
