#pragma once

#include "ManualFlowTimer.h"
#include "Platform/Dispatch.h"
#include "UninstallerFixture.h"
#include "Pages/Apps/AppUninstallerViewModel.h"
#include "Pages/Apps/AppsPageModel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace UninstallerTest {

// The Apps page the whole way down to a fixture machine's file system: the
// real engine and the real Trash of the fixture home, whose temporary folder
// is one of its own (so the allow-list admits nothing else of the fixture),
// removals run at once, the clean-up on a manual clock, and a pkexec that
// only records (and fails). Made in place; the runner refers to it.
struct RealAppsPage
{
    explicit RealAppsPage(Machine &m)
    {
        AppUninstallerService::Environment env = m.environment();
        env.accountHome = m.home();
        env.tempFolder = m.tree.mkdir(QStringLiteral("tmp"));
        env.runner = [this](const QString &program, const QStringList &arguments) {
            pkexecCalls.append(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
            return PrivilegedRemoval::ToolRun{true, {}, 1, "not in a test"};
        };
        service = std::make_shared<const AppUninstallerService>(env);
        AppUninstallerViewModel::Environment vmEnv;
        vmEnv.service = service;
        vmEnv.runRemoval = [](std::function<void()> work) { work(); };
        viewModel = std::make_unique<AppUninstallerViewModel>(vmEnv);
        page = std::make_unique<AppsPageModel>(AppsPageModel::Environment{timer, {}});
        page->setViewModel(viewModel.get());
        viewModel->refreshApps();
        drain();
    }
    RealAppsPage(const RealAppsPage &) = delete;
    RealAppsPage &operator=(const RealAppsPage &) = delete;

    // Waits for the pools' work and delivers what it posted.
    static void drain()
    {
        ASSERT_TRUE(Dispatch::waitForGlobalQueues(60000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // The listed record named `name`; a null id when there is none.
    QUuid id(const QString &name) const
    {
        for (const InstalledApp &app : viewModel->apps()) {
            if (app.name == name)
                return app.id;
        }
        return {};
    }

    // Remove, as clicked, then the work and the clean-up.
    void remove()
    {
        page->performRemoval();
        drain();
        timer->advance(AppsPageModel::cleanupDelayMs);
    }

    QStringList pkexecCalls;
    std::shared_ptr<const AppUninstallerService> service;
    std::unique_ptr<AppUninstallerViewModel> viewModel;
    std::shared_ptr<ManualFlowTimer> timer = std::make_shared<ManualFlowTimer>();
    std::unique_ptr<AppsPageModel> page;
};

} // namespace UninstallerTest
