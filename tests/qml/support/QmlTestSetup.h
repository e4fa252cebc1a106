#pragma once

#include <QObject>

class QQmlEngine;

// What every QML run under Qt Quick Test's runner needs before its QML loads
// (the tests' and the screenshot scenes'): the Basic style, the engine set up
// as the app's, the area's hooks and the AppState QML sees. Handed to
// quick_test_main_with_setup; main thread only.
class QmlTestSetup : public QObject
{
    Q_OBJECT
public:
    // `steppedAnimations`: animations advance one 16 ms frame per tick, so a
    // late frame makes them later but never skips one (tests); scenes run
    // on the wall clock as the app does.
    explicit QmlTestSetup(bool steppedAnimations) : m_stepped(steppedAnimations) {}

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    bool m_stepped;
};
