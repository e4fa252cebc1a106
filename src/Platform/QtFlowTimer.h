#pragma once

#include "Platform/FlowTimer.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QTimer;

// The real FlowTimer: one precise single-shot QTimer per pending step, on the
// main thread's event loop. When a QTimer fires before the step's due time on
// the monotonic clock (Qt's timers can fire a few milliseconds early), the
// step is not run; the timer is started again for the remainder.
class QtFlowTimer final : public FlowTimer
{
public:
    // Milliseconds on a monotonic clock. Default: QElapsedTimer's clock. A
    // seam for tests of the early-firing rule.
    using Clock = std::function<qint64()>;

    explicit QtFlowTimer(Clock clock = {});
    ~QtFlowTimer() override;

    StepId after(int ms, const QObject *owner, std::function<void()> step) override;
    void cancel(StepId id) override;
    void cancelAll(const QObject *owner) override;
    int pending() const override { return int(m_steps.size()); }

private:
    struct Step;
    void fire(StepId id);

    Clock m_clock;
    // Parent of the QTimers, so they go with this object.
    QObject m_timers;
    std::map<StepId, std::unique_ptr<Step>> m_steps;
    StepId m_next = 0;
};
