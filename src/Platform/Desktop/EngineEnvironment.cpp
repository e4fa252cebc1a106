/*
 * Keeps an AppEnvironment as a dynamic property of a QQmlEngine, and reads it back from the engine
 * or from the first object up a parent chain that QML made.
 */
#include "Platform/Desktop/EngineEnvironment.h"

#include <QQmlEngine>
#include <QVariant>

namespace {
constexpr const char *kProperty = "_tidewispAppEnvironment";
}

namespace EngineEnvironment {

void install(QQmlEngine &engine, const AppEnvironment &environment)
{
    engine.setProperty(kProperty, QVariant::fromValue(environment));
}

AppEnvironment of(const QQmlEngine *engine)
{
    if (!engine)
        return {};
    // An engine without the property gives an invalid QVariant, which converts to a
    // default-constructed AppEnvironment.
    return engine->property(kProperty).value<AppEnvironment>();
}

AppEnvironment of(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (const QQmlEngine *engine = qmlEngine(o))
            return of(engine);
    }
    return {};
}

} // namespace EngineEnvironment
