#include "QmlTypes.h"

#include "AppState.h"
#include "Platform/Symbols.h"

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
}

void prepareEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!engine.imageProvider(QStringLiteral("symbol")))
        engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider); // the engine owns it
}

} // namespace Tidewisp
