#include "QmlTypes.h"

#include "AppState.h"
#include "Services/NetworkUsageStore.h"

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
    qmlRegisterUncreatableType<NetworkUsageStore>("Tidewisp.Engine", 1, 0, "NetworkUsageStore",
                                                  QStringLiteral("The usage store belongs to AppState"));
}

void prepareEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace Tidewisp
