#include "QmlTypes.h"

#include "AppState.h"
#include "Models/MemoryModels.h"
#include "Models/Models.h"
#include "Platform/AppIconLookup.h"
#include "Platform/Symbols.h"
#include "ViewModels/StorageBarViewModel.h"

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

    // The shell: the app icon's file for AppIconView, the storage card's figures.
    qmlRegisterSingletonType<AppIconLookup>("Tidewisp.Engine", 1, 0, "AppIconLookup",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * { return new AppIconLookup; });
    qmlRegisterType<StorageBarViewModel>("Tidewisp.Engine", 1, 0, "StorageBarViewModel");
}

void prepareEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!engine.imageProvider(QStringLiteral("symbol")))
        engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider); // the engine owns it
}

} // namespace Tidewisp
