// Everything the Monitor's two-second pass asks of the services, in its
// order, written out as text the way a peer tool prints what it read: the
// benchmark times this same function in its own process and in a helper
// process started like the peer.
#pragma once

#include "Services/System/RamBoosterService.h"
#include "Services/System/SystemInfoService.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <string>

// One pass over `service`; the text of what it read (about twenty lines).
// The first pass in a process also fills the storage categories' cache
// (a walk of three folders) as the Monitor's first pass does. Calling
// thread; never writes anything.
inline std::string monitorPass(SystemInfoService &service)
{
    const auto cpu = service.getCPUUsageDelta();
    const MemoryInfo memory = RamBoosterService::getMemoryInfo();
    const auto temperature = service.getTemperature();
    const auto fan = service.getFanSpeed();
    const SystemInfoService::ProcessOverview processes = service.getProcessOverview(10);
    const auto &top = processes.top;
    const int threads = processes.threads;
    const SystemInfoService::Network network = service.getNetwork();
    const auto &net = network.stats;
    const auto &interfaces = network.interfaces;
    const auto storage = service.getStorageInfo();
    const auto categories = service.getStorageCategories(storage.used);
    const auto battery = service.getBatteryInfo();
    const QString uptime = service.getUptime();

    std::string out;
    char line[256];
    const auto add = [&](int n) { out.append(line, size_t(std::max(0, std::min(n, int(sizeof line) - 1)))); };
    add(std::snprintf(line, sizeof line, "cpu %.1f %.1f %.1f %.1f\n", cpu.total, cpu.user, cpu.system, cpu.idle));
    add(std::snprintf(line, sizeof line, "memory %llu %llu\n", (unsigned long long)memory.totalBytes,
                      (unsigned long long)memory.availableBytes()));
    add(std::snprintf(line, sizeof line, "temperature %.1f fan %d\n", temperature.value_or(-1), fan.value_or(-1)));
    for (const AppProcessInfo &p : top)
        add(std::snprintf(line, sizeof line, "%7d %5.1f %8.1f %s\n", p.pid, p.cpuUsage, p.ramMB,
                          p.name.toUtf8().constData()));
    add(std::snprintf(line, sizeof line, "threads %d\n", threads));
    add(std::snprintf(line, sizeof line, "net %llu %llu %llu %llu\n", (unsigned long long)net.downloadSpeed,
                      (unsigned long long)net.uploadSpeed, (unsigned long long)net.totalDownload,
                      (unsigned long long)net.totalUpload));
    for (const auto &i : interfaces)
        add(std::snprintf(line, sizeof line, "  %s %s\n", i.name.toUtf8().constData(), i.address.toUtf8().constData()));
    add(std::snprintf(line, sizeof line, "storage %lld %lld %lld\n", (long long)storage.used, (long long)storage.capacity,
                      (long long)storage.available));
    add(std::snprintf(line, sizeof line, "categories %lld %lld %lld %lld\n", (long long)categories.apps,
                      (long long)categories.documents, (long long)categories.mail, (long long)categories.systemData));
    add(std::snprintf(line, sizeof line, "battery %.0f %d uptime %s\n", battery.level, int(battery.charging),
                      uptime.toUtf8().constData()));
    return out;
}
