#pragma once

#include "Platform/AppEnvironment.h"

class QObject;
class QQmlEngine;

// The AppEnvironment a QML engine hands to the objects it makes. The
// program, the QML test runner and the screenshot tool install one before
// loading QML; objects read it when they act, so a test that installs
// another (a fake engine, other icon bundles) reaches the objects already
// made. Main thread only.
namespace EngineEnvironment {

// Makes `environment` the one of `engine`, replacing any earlier one.
void install(QQmlEngine &engine, const AppEnvironment &environment);

// The environment installed in `engine`; the default one (every member
// real) when `engine` is null or has none.
AppEnvironment of(const QQmlEngine *engine);

// The environment of the QML engine that made `object`, or else that made
// the nearest of its parents (a C++ object owned by a QML item); the
// default one when none was made by QML.
AppEnvironment of(const QObject *object);

} // namespace EngineEnvironment
