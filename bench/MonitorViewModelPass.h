// One whole Monitor pass through the view model, as the page's timer runs it:
// update(), then the main thread's event loop until the eighth post (uptime)
// has published; the text of what the page would show, so the benchmark and
// its helper process print what they read the way a peer tool does.
#pragma once

#include "Pages/Monitor/SystemMonitorViewModel.h"

#include <QEventLoop>
#include <QObject>
#include <QString>

#include <cstdio>
#include <string>

// Main thread, with a Qt application; passes of `vm` must not be running
// already. Blocks until the pass's last post; never writes anything.
inline std::string viewModelPass(SystemMonitorViewModel &vm)
{
    int groups = 0;
    QEventLoop loop;
    const auto count = [&groups] { ++groups; };
    QList<QMetaObject::Connection> connections;
    for (auto signal : {&SystemMonitorViewModel::processorChanged, &SystemMonitorViewModel::memoryChanged,
                        &SystemMonitorViewModel::sensorsChanged, &SystemMonitorViewModel::processesChanged,
                        &SystemMonitorViewModel::networkChanged, &SystemMonitorViewModel::storageChanged,
                        &SystemMonitorViewModel::batteryChanged})
        connections.append(QObject::connect(&vm, signal, &loop, count));
    connections.append(QObject::connect(&vm, &SystemMonitorViewModel::uptimeChanged, &loop, [&] {
        ++groups;
        loop.quit();
    }));
    vm.update();
    loop.exec();
    for (const auto &c : connections)
        QObject::disconnect(c);

    std::string out;
    char line[256];
    const auto add = [&](int n) { out.append(line, size_t(std::max(0, std::min(n, int(sizeof line) - 1)))); };
    add(std::snprintf(line, sizeof line, "groups %d\ncpu %.1f %.1f %.1f %.1f\n", groups, vm.cpuUsage(), vm.cpuUser(),
                      vm.cpuSystem(), vm.cpuIdle()));
    add(std::snprintf(line, sizeof line, "memory %.0f%% wired %.2f active %.2f compressed %.2f available %.2f\n",
                      vm.ramUsage(), vm.ramWiredGB(), vm.ramActiveGB(), vm.ramCompressedGB(), vm.ramAvailableGB()));
    add(std::snprintf(line, sizeof line, "temperature %.1f fan %d\n", vm.temperature(), vm.fanSpeed()));
    for (const AppProcessInfo &p : vm.topProcesses())
        add(std::snprintf(line, sizeof line, "%7d %8.1f %s\n", p.pid, p.ramMB, p.name.toUtf8().constData()));
    add(std::snprintf(line, sizeof line, "threads %d\nnet %s %s %s %s\n", vm.threadCount(),
                      vm.networkDownload().toUtf8().constData(), vm.networkUpload().toUtf8().constData(),
                      vm.totalDownload().toUtf8().constData(), vm.totalUpload().toUtf8().constData()));
    for (const NetworkInterface &i : vm.networkInterfaces())
        add(std::snprintf(line, sizeof line, "  %s %s\n", i.name.toUtf8().constData(), i.address.toUtf8().constData()));
    add(std::snprintf(line, sizeof line, "storage %.1f of %.1f free %.1f apps %.1f docs %.1f mail %.1f system %.1f other %.1f\n",
                      vm.storageUsedGB(), vm.storageTotalGB(), vm.freeGB(), vm.appsGB(), vm.documentsGB(), vm.mailGB(),
                      vm.systemDataGB(), vm.otherUsersGB()));
    add(std::snprintf(line, sizeof line, "battery %.0f %d uptime %s\n", vm.batteryLevel(), int(vm.batteryCharging()),
                      vm.uptime().toUtf8().constData()));
    return out;
}
