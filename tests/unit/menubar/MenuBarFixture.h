#pragma once

#include "AppDelegate.h"
#include "AppState.h"
#include "ManualFlowTimer.h"
#include "Platform/Defaults.h"
#include "Platform/Dispatch.h"
#include "TestSupport.h"
#include "Pages/MenuBar/MenuBarViewModel.h"
#include "Pages/RamBooster/RamBoosterViewModel.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// A panel on a fake machine: a shared state whose refreshes are counted and
// whose figures the test sets, the panel's own RAM view model on a fixed
// 16 GiB snapshot with five apps and a counted free-up, both timers manual,
// and the process's delegate with its defaults and its end in the test's hands.
class MenuBarFixture : public ::testing::Test
{
protected:
    static constexpr quint64 GiB = 1ull << 30;

    void SetUp() override
    {
        defaults = std::make_unique<Defaults>(tree.filePath(QStringLiteral("defaults.conf")));
        delegate = std::make_unique<AppDelegate>();
        delegate->setDefaults(defaults.get());
        delegate->setTerminator([this] { ++terminations; });

        AppState::Services services;
        services.updateSystemInfo = [this](std::function<void(std::optional<SystemInfo>)> done) {
            ++systemInfoCalls;
            done(info);
        };
        services.fanSpeed = [this] { return std::optional<int>(fan.load()); };
        services.defaults = defaults.get();
        services.refreshIntervalMs = 3600 * 1000;
        state = std::make_unique<AppState>(services);

        model = std::make_unique<MenuBarViewModel>(environment());
        model->setAppState(state.get());
    }

    void TearDown() override
    {
        model.reset();
        state.reset();
        // Free-ups and scans still on a pool call into these fakes.
        Dispatch::waitForGlobalQueues(10000);
        delegate.reset();
    }

    MenuBarViewModel::Environment environment()
    {
        MenuBarViewModel::Environment env;
        env.timer = panelTimer;
        env.physicalMemory = [] { return 16 * GiB; };
        env.makeRamViewModel = [this](QObject *parent) {
            ++ramViewModelsMade;
            RamBoosterViewModel::Environment ram;
            ram.memoryInfo = [this] {
                ++memoryReads;
                MemoryInfo m;
                m.totalBytes = 16 * GiB;
                m.freeBytes = 3 * GiB;
                m.inactiveBytes = GiB;
                return m;
            };
            ram.topApps = [](int) {
                QList<AppMemoryInfo> apps;
                for (const char *name : {"Browser", "Editor", "Shell", "Player", "Mail"}) {
                    AppMemoryInfo a;
                    a.name = QString::fromUtf8(name);
                    a.icon = QStringLiteral("app.fill");
                    a.totalRSS = (5 - apps.size()) * (GiB / 2);
                    apps.append(a);
                }
                return apps;
            };
            ram.freeUp = [this] {
                ++freeUps;
                return quint64(GiB);
            };
            ram.timer = ramTimer;
            return new RamBoosterViewModel(ram, parent);
        };
        env.defaults = defaults.get();
        return env;
    }

    // A top-level window of `type`, shown or not.
    static std::unique_ptr<QWindow> makeWindow(Qt::WindowType type, bool shown)
    {
        auto window = std::make_unique<QWindow>();
        window->setFlags(type);
        window->resize(320, 200);
        if (shown)
            window->show();
        return window;
    }

    TestSupport::FixtureTree tree;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MenuBarViewModel> model;
    std::shared_ptr<ManualFlowTimer> panelTimer = std::make_shared<ManualFlowTimer>();
    std::shared_ptr<ManualFlowTimer> ramTimer = std::make_shared<ManualFlowTimer>();

    SystemInfo info{0.237, 0.5, 851 * 1'000'000'000ll, 1000 * 1'000'000'000ll, -1, 0};
    std::atomic<int> fan{2400};
    std::atomic<int> systemInfoCalls{0};
    std::atomic<int> freeUps{0};
    int memoryReads = 0;
    int ramViewModelsMade = 0;
    int terminations = 0;
};
