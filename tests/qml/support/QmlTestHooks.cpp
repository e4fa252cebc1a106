/*
 * Gathers hooks that test files register from static initialisers, then runs them on demand:
 * application hooks with no argument, and engine hooks with the QML engine. It also holds a single
 * AppState for the process, built on first use.
 */
#include "QmlTestHooks.h"

#include "AppState.h"

#include <memory>
#include <vector>

namespace QmlTestHooks {
namespace {
std::vector<AppHook> &appHooks()
{
    static std::vector<AppHook> hooks;
    return hooks;
}
std::vector<EngineHook> &engineHooks()
{
    static std::vector<EngineHook> hooks;
    return hooks;
}
std::unique_ptr<AppState> &stateSlot()
{
    static std::unique_ptr<AppState> state;
    return state;
}
} // namespace

// Returning true lets callers register from a namespace-scope const bool initialiser.
bool addApplicationHook(AppHook hook)
{
    appHooks().push_back(std::move(hook));
    return true;
}

bool addEngineHook(EngineHook hook)
{
    engineHooks().push_back(std::move(hook));
    return true;
}

AppState *appState()
{
    // Inert by default: QML tests never read the machine. A hook installs fakes.
    if (!stateSlot())
        stateSlot() = std::make_unique<AppState>(AppState::Services{});
    return stateSlot().get();
}

void setAppState(AppState *state)
{
    // Takes ownership of the new state and destroys the previous one.
    stateSlot().reset(state);
}

void runApplicationHooks()
{
    for (auto &h : appHooks())
        h();
}

void runEngineHooks(QQmlEngine *engine)
{
    for (auto &h : engineHooks())
        h(engine);
}
} // namespace QmlTestHooks
