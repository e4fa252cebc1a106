#pragma once

#include <QMetaType>
#include <QObject>

// One reading of the machine's load (not identifiable; every field may change).
struct SystemInfo
{
    Q_GADGET
    Q_PROPERTY(double cpuUsage MEMBER cpuUsage)
    Q_PROPERTY(double ramUsage MEMBER ramUsage)
    Q_PROPERTY(qint64 storageUsed MEMBER storageUsed)
    Q_PROPERTY(qint64 storageCapacity MEMBER storageCapacity)
    Q_PROPERTY(double temperature MEMBER temperature)
    Q_PROPERTY(int fanSpeed MEMBER fanSpeed)

public:
    SystemInfo() = default;
    SystemInfo(double cpuUsage, double ramUsage, qint64 storageUsed, qint64 storageCapacity,
               double temperature, int fanSpeed)
        : cpuUsage(cpuUsage), ramUsage(ramUsage), storageUsed(storageUsed),
          storageCapacity(storageCapacity), temperature(temperature), fanSpeed(fanSpeed)
    {
    }

    double cpuUsage = 0;        // fraction 0…1
    double ramUsage = 0;        // fraction 0…1
    qint64 storageUsed = 0;     // bytes
    qint64 storageCapacity = 0; // bytes
    double temperature = -1;    // °C; -1 when no reading
    int fanSpeed = 0;           // rpm; 0 when no reading
};
