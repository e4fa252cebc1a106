// The Monitor tests' shared state: it reads nothing of the machine and counts
// its storage-category refreshes (MonitorTestBench.storageRefreshes()).
#include "MonitorTestBench.h"
#include "QmlTestHooks.h"

namespace {

const bool installed = QmlTestHooks::addApplicationHook([] {
    MonitorBench::testClock();
    AppState::Services services;
    services.storageCategories = [](qint64) {
        ++MonitorBench::refreshCounter();
        return SystemInfoService::StorageCategories{};
    };
    QmlTestHooks::setAppState(new AppState(std::move(services)));
});

} // namespace
