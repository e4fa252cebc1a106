#pragma once

#include <functional>

class AppState;
class QQmlEngine;

// Lets a QML test area register its own fakes: a .cpp beside the area's
// tst_*.qml files adds hooks from a static initializer.
namespace QmlTestHooks {
using AppHook = std::function<void()>;
using EngineHook = std::function<void(QQmlEngine *)>;

// Runs once, after the application exists and before any QML is loaded.
bool addApplicationHook(AppHook hook);
// Runs for every engine the test runner makes.
bool addEngineHook(EngineHook hook);

// The AppState the tests' QML sees. A hook may install its own (owned here).
AppState *appState();
void setAppState(AppState *state);

void runApplicationHooks();
void runEngineHooks(QQmlEngine *engine);
}
