#include "QmlTestSetup.h"

#include "QmlTestHooks.h"

#include "AppState.h"
#include "Platform/Desktop/EngineEnvironment.h"
#include "Utilities/EngineSetup.h"

#include <QQmlEngine>
#include <QQuickStyle>
#include <private/qabstractanimation_p.h>

void QmlTestSetup::applicationAvailable()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Tests look at animations mid-way and at the frames of a spring. On a
    // loaded machine frames come late, and animations timed by the wall
    // clock jump over them; stepped one frame (16 ms) per tick, animations
    // only get later, and pass through every frame. The software render
    // loop, unlike the others, ignores QSG_FIXED_ANIMATION_STEP.
    if (m_stepped)
        QUnifiedTimer::instance(true)->setConsistentTiming(true);
    QmlTestHooks::runApplicationHooks();
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    Tidewisp::prepareEngine(*engine);
    EngineEnvironment::install(*engine, m_environment);
    QmlTestHooks::runEngineHooks(engine);
    // The run's own AppState: a plain instance unless a hook replaced it.
    AppState::exposeTo(*engine, QmlTestHooks::appState());
}
