#pragma once

// The Smart Clean page's test bench, reachable from QML as the singleton
// SmartCleanTestBench (import Tidewisp.Test): it makes view models whose
// delays run only when a test advances their time, for the checks of an
// animation that a step of the flow ends (a starved machine may render no
// frame between the animation's start and the step on the real clock).

#include "ManualFlowTimer.h"
#include "Pages/SmartClean/SmartCleanViewModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml>

#include <memory>

namespace SmartCleanBench {

class SmartCleanTestBench : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // A view model on the shared (fake) engine whose flow steps wait for
    // advance(), owned by `owner`. Main thread.
    Q_INVOKABLE SmartCleanViewModel *make(QObject *owner)
    {
        SmartCleanViewModel::Environment env;
        env.timer = m_timer;
        auto *vm = new SmartCleanViewModel(env, owner);
        QQmlEngine::setObjectOwnership(vm, QQmlEngine::CppOwnership);
        return vm;
    }

    // Moves the view models' time on by `ms`, running every step that comes
    // due (and those they schedule inside the span). Main thread.
    Q_INVOKABLE void advance(int ms) { m_timer->advance(ms); }


private:
    std::shared_ptr<ManualFlowTimer> m_timer = std::make_shared<ManualFlowTimer>();
};

} // namespace SmartCleanBench
