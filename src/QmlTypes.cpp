#include "QmlTypes.h"

#include "AppDelegate.h"
#include "AppState.h"
#include "Models/MemoryModels.h"
#include "Models/Models.h"
#include "Platform/AppIconLookup.h"
#include "Platform/Symbols.h"
#include "Platform/UpdateCheck.h"
#include "Services/AppVersion.h"
#include "Services/NetworkUsageStore.h"
#include "Services/UpdateManager.h"
#include "Utilities/ContinuousRectangle.h"
#include "Utilities/FontFallbacks.h"
#include "Utilities/GradientArc.h"
#include "Utilities/SpringCalculator.h"
#include "ViewModels/NetworkInterface.h"
#include "ViewModels/RamBoosterViewModel.h"
#include "ViewModels/DataUsageViewModel.h"
#include "ViewModels/SmartCleanParticleModel.h"
#include "ViewModels/SmartCleanResultsModel.h"
#include "ViewModels/SmartCleanTexts.h"
#include "ViewModels/SmartCleanViewModel.h"
#include "ViewModels/StorageBarViewModel.h"
#include "ViewModels/SystemMonitorViewModel.h"

#include <QQmlEngine>
#include <QtQml>

namespace Tidewisp {

void registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // AppState itself is registered by whoever owns the instance (TidewispApp,
    // or a test with its fakes) through qmlRegisterSingletonType.
    qmlRegisterUncreatableType<AppState>("Tidewisp.Engine", 1, 0, "AppStateType",
                                         QStringLiteral("AppState is the process's one instance"));
    // Enumerations of the shared records: Models.Safe, Models.SystemCache, Models.Launcher.
    qmlRegisterUncreatableMetaObject(Models::staticMetaObject, "Tidewisp.Engine", 1, 0, "Models",
                                     QStringLiteral("Models holds enumerations only"));

    // Memory records reach QML as gadget values; the pressure level's keys as
    // MemoryPressureLevel.Normal ... MemoryPressureLevel.Urgent.
    qRegisterMetaType<MemoryInfo>();
    qRegisterMetaType<RawProcessInfo>();
    qRegisterMetaType<AppMemoryInfo>();
    qmlRegisterUncreatableMetaObject(MemoryModels::staticMetaObject, "Tidewisp.Engine", 1, 0,
                                     "MemoryPressureLevel", QStringLiteral("MemoryPressureLevel is an enumeration"));

    // The usage store reaches QML through AppState; its records as gadget values.
    qRegisterMetaType<UsageData>();
    qRegisterMetaType<DailyUsage>();
    qRegisterMetaType<MonthlyUsage>();
    qmlRegisterUncreatableType<NetworkUsageStore>("Tidewisp.Engine", 1, 0, "NetworkUsageStore",
                                                  QStringLiteral("The usage store belongs to AppState"));

    // The application delegate (login item, hide / show, terminate), the update
    // manager with its checker, and the version texts. The delegate is the
    // program's own when one exists; a QML test gets a fresh one.
    qmlRegisterSingletonType<AppDelegate>("Tidewisp.Engine", 1, 0, "AppDelegate", [](QQmlEngine *, QJSEngine *) -> QObject * {
        if (AppDelegate *delegate = AppDelegate::instance()) {
            QQmlEngine::setObjectOwnership(delegate, QQmlEngine::CppOwnership);
            return delegate;
        }
        return new AppDelegate;
    });
    qmlRegisterSingletonType<UpdateManager>("Tidewisp.Engine", 1, 0, "UpdateManager", [](QQmlEngine *, QJSEngine *) -> QObject * {
        UpdateManager *manager = &UpdateManager::shared();
        QQmlEngine::setObjectOwnership(manager, QQmlEngine::CppOwnership);
        return manager;
    });
    qmlRegisterUncreatableType<UpdateCheck>("Tidewisp.Engine", 1, 0, "UpdateCheck",
                                            QStringLiteral("UpdateCheck is reached through UpdateManager.updater"));
    qmlRegisterSingletonType<AppVersion>("Tidewisp.Engine", 1, 0, "AppVersion",
                                         [](QQmlEngine *, QJSEngine *) -> QObject * { return new AppVersion; });

    // The UI kit's drawing and motion helpers.
    qmlRegisterType<ContinuousRectangle>("Tidewisp.Engine", 1, 0, "ContinuousRectangle");
    qmlRegisterType<GradientArc>("Tidewisp.Engine", 1, 0, "GradientArc");
    qmlRegisterSingletonType<SpringCalculator>("Tidewisp.Engine", 1, 0, "SpringCalculator",
                                               [](QQmlEngine *, QJSEngine *) -> QObject * { return new SpringCalculator; });
    FontFallbacks::install();

    // The shell: the app icon's file for AppIconView, the storage card's figures.
    qmlRegisterSingletonType<AppIconLookup>("Tidewisp.Engine", 1, 0, "AppIconLookup",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * { return new AppIconLookup; });
    qmlRegisterType<StorageBarViewModel>("Tidewisp.Engine", 1, 0, "StorageBarViewModel");

    // Smart Clean: the page makes its own view model (SmartCleanViewModel {}).
    qRegisterMetaType<CleanableItem>();
    qRegisterMetaType<CleanableFile>();
    qmlRegisterType<SmartCleanViewModel>("Tidewisp.Engine", 1, 0, "SmartCleanViewModel");
    // The Smart Clean results as one flat list (tiles, their open rows).
    qmlRegisterType<SmartCleanResultsModel>("Tidewisp.Engine", 1, 0, "SmartCleanResultsModel");
    // The page's particles (owned by its view model; a drawing test makes its own).
    qmlRegisterType<SmartCleanParticleModel>("Tidewisp.Engine", 1, 0, "SmartCleanParticleModel");
    qmlRegisterType<Tidewisp::SmartCleanTexts>("Tidewisp.Engine", 1, 0, "SmartCleanTexts");

    // Monitor and Free Up RAM: each page (and the tray panel) makes its own
    // view model; their records reach QML as gadget values.
    qRegisterMetaType<AppProcessInfo>();
    qRegisterMetaType<NetworkInterface>();
    qmlRegisterType<SystemMonitorViewModel>("Tidewisp.Engine", 1, 0, "SystemMonitorViewModel");
    qmlRegisterType<RamBoosterViewModel>("Tidewisp.Engine", 1, 0, "RamBoosterViewModel");
    // Data Usage: the view makes its own (DataUsageViewModel { store: AppState.usageStore }).
    qmlRegisterType<DataUsageViewModel>("Tidewisp.Engine", 1, 0, "DataUsageViewModel");
}

void prepareEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!engine.imageProvider(QStringLiteral("symbol")))
        engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider); // the engine owns it
}

} // namespace Tidewisp
