#pragma once

#include "AppDelegate.h"
#include "Platform/Bundle.h"
#include "Platform/Defaults.h"
#include "Services/Updates/UpdateManager.h"
#include "TestSupport.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

// A delegate with its seams pointed into a temporary folder: defaults file,
// socket name, autostart folder (XDG_CONFIG_HOME) and main bundle path; it
// sees its tray icon on screen.
class DelegateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_config = std::make_unique<TestSupport::EnvGuard>("XDG_CONFIG_HOME", tree.mkdir(QStringLiteral("config")).toUtf8());
        defaults = std::make_unique<Defaults>(tree.filePath(QStringLiteral("defaults.conf")));
        delegate = std::make_unique<AppDelegate>();
        setBundlePath(tree.mkdir(QStringLiteral("build/Tidewisp.app")));
        delegate->setDefaults(defaults.get());
        delegate->setInstanceServerName(tree.filePath(QStringLiteral("instance.sock")));
        delegate->setTerminator([this] { ++terminations; });
        // A tray icon on screen unless a test says otherwise; the
        // session bus is never asked.
        delegate->setTrayIconCheck([] { return true; });
    }

    void TearDown() override { delegate.reset(); }

    // The fixture's delegate takes the bundle at `path` as the program's.
    void setBundlePath(const QString &path) { delegate->setMainBundlePath(path); }

    QString autostartFile() const { return tree.filePath(QStringLiteral("config/autostart/com.quenthalory.tidewisp.desktop")); }

    // A shown top-level window of the given type.
    static std::unique_ptr<QWindow> makeWindow(Qt::WindowType type = Qt::Window)
    {
        auto window = std::make_unique<QWindow>();
        window->setFlags(type);
        window->resize(320, 200);
        window->show();
        return window;
    }

    TestSupport::FixtureTree tree;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<AppDelegate> delegate;
    int terminations = 0;

private:
    std::unique_ptr<TestSupport::EnvGuard> m_config;
};
