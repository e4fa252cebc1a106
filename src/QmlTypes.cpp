#include "QmlTypes.h"

#include "AppState.h"
#include "Models/Models.h"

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
}

void prepareEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace Tidewisp
