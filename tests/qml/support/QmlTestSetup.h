#pragma once

#include "Platform/AppEnvironment.h"

#include <QObject>

class QQmlEngine;

// What every QML run under Qt Quick Test's runner needs before its QML loads
// (the tests' and the screenshot scenes'): the Basic style, the engine set up
// as the app's with its AppEnvironment, the area's hooks and the AppState QML
// sees. Handed to quick_test_main_with_setup; main thread only.
class QmlTestSetup : public QObject
{
    Q_OBJECT
public:
    // `steppedAnimations`: animations advance one 16 ms frame per tick, so a
    // late frame makes them later but never skips one (tests); scenes run
    // on the wall clock as the app does.
    // `environment`: what each engine's objects read of the machine (a
    // scene names the build's bundle).
    explicit QmlTestSetup(bool steppedAnimations, AppEnvironment environment = {})
        : m_stepped(steppedAnimations)
        , m_environment(std::move(environment))
    {
    }

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    bool m_stepped;
    AppEnvironment m_environment;
};
