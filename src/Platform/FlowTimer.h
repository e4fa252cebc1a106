#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QObject;

// The delays of a page's flow ("after 0.3 s show the results", a simulated
// progress tick every 0.15 s). View models take one through their
// constructor or Environment, so C++ tests step time with a manual timer
// (tests/fakes/ManualFlowTimer.h) instead of waiting it out; a view model made
// by QML gets the real one, FlowTimer::makeReal().
//
// Main thread only: steps are scheduled, cancelled and run there.
//     m_timer->after(300, this, [this] { setState(Results); });
class FlowTimer
{
public:
    // Names one scheduled step; never 0.
    using StepId = quint64;

    virtual ~FlowTimer() = default;

    // Runs `step` once, `ms` milliseconds from now and never sooner (a
    // negative delay counts as 0; even 0 runs later, never inside this call).
    // Steps due at the same moment run in the order they were scheduled. The
    // step runs only while `owner` exists: an owner's death drops its pending
    // steps (a null owner: the step runs unless cancelled). Destroying the
    // timer drops every pending step. Returns the step's id for cancel().
    virtual StepId after(int ms, const QObject *owner, std::function<void()> step) = 0;

    // Drops a pending step. No effect when it already ran, was cancelled or
    // never existed.
    virtual void cancel(StepId id) = 0;

    // Drops every pending step of `owner`.
    virtual void cancelAll(const QObject *owner) = 0;

    // Steps scheduled and not yet run or dropped (an owner's death counts
    // once its step comes due).
    virtual int pending() const = 0;

    // A timer on the real monotonic clock, driven by the main thread's event
    // loop. Qt's timers may fire a little early; this one checks the clock
    // and waits out any remainder.
    static std::unique_ptr<FlowTimer> makeReal();
};
