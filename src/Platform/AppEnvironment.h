#pragma once

#include "Platform/Bundle.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CleanerEngine;

// What the objects QML makes read of the machine they run in, which no
// constructor can hand them: the application folder they run as, where the
// app's own images are looked up, the cleaning engine and whether the
// desktop has a tray host. The program and
// the test harnesses give one to each QML engine (EngineEnvironment) before
// it loads anything. Unset members take the real ones.
struct AppEnvironment
{
    // The Tidewisp.app folder whose information list and resources count as
    // the program's own; empty: the one around the executable (Bundle::main()).
    QString mainBundlePath;
    // The bundles the app's own images are looked up in, in order; empty: the
    // main bundle, then the bundle that holds the program's code.
    QStringList iconBundlePaths;
    // The engine Smart Clean scans and cleans with; null:
    // CleanerService::shared(). Outlives every object that reads it.
    CleanerEngine *cleaner = nullptr;
    // Whether a StatusNotifier host is registered now, asked each time Ctrl+Q
    // comes while the app's tray icon is a StatusNotifierItem (main thread);
    // empty: TrayHost::isPresent() over the session bus.
    std::function<bool()> trayHostPresent;

    // The bundle at mainBundlePath (an empty information dictionary when it
    // is not a folder), else Bundle::main(). Any thread.
    Bundle mainBundle() const;
    // `cleaner`, else the shared service. Main thread.
    CleanerEngine &cleanerEngine() const;
};

Q_DECLARE_METATYPE(AppEnvironment)
