#include "QmlTypes.h"

#include "AppState.h"
#include "Utilities/ContinuousRectangle.h"
#include "Utilities/FontFallbacks.h"
#include "Utilities/GradientArc.h"
#include "Utilities/SpringCalculator.h"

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

    // The UI kit's drawing and motion helpers.
    qmlRegisterType<ContinuousRectangle>("Tidewisp.Engine", 1, 0, "ContinuousRectangle");
    qmlRegisterType<GradientArc>("Tidewisp.Engine", 1, 0, "GradientArc");
    qmlRegisterSingletonType<SpringCalculator>("Tidewisp.Engine", 1, 0, "SpringCalculator",
                                               [](QQmlEngine *, QJSEngine *) -> QObject * { return new SpringCalculator; });
    FontFallbacks::install();
}

void prepareEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace Tidewisp
