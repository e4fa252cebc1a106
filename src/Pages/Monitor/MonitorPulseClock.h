#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The breath of the Monitor's "Live" dot, in visible steps. The pulse is the
// kit's (0 to 1 and back, ease-in-out, 0.8 s each way, forever), but a Qt
// Quick animation ticks every frame and so redraws the whole window 60 times
// a second for a 7-point dot; this clock moves `phase` only by amounts the eye
// can tell apart (kMinPhaseStep) and at the turns of the breath, each step
// timed for the moment the curve reaches it (never sooner than `stepMs` after
// the last), so the window draws only when the dot has visibly changed and
// the clock does not wake up in between.
//
// Main thread only. `phase` stays where it is while stopped; starting again
// begins a new breath at 0.
class MonitorPulseClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(double phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(int stepMs READ stepMs WRITE setStepMs NOTIFY stepMsChanged)

public:
    static constexpr int kHalfPeriodMs = 800;
    // The smallest change of `phase` a step publishes, but for the turns of
    // the breath (0 and 1 are always shown). The dot's opacity spans 0.2 of
    // the phase's range, so this is 0.02 of opacity: about three levels in
    // 255 of the green on the dark pill, the least a glance can tell apart.
    static constexpr double kMinPhaseStep = 0.1;

    explicit MonitorPulseClock(QObject *parent = nullptr);

    // The phase `ms` milliseconds into the pulse: 0 at 0, eased up to 1 at
    // 800, eased back to 0 at 1600, and so on; 0 for negative times.
    static double phaseAt(qint64 ms);
    // The first moment after `ms` (in milliseconds into the pulse) at which
    // the phase has moved at least kMinPhaseStep away from `shown`, or has
    // reached a turn of the breath (0 or 1) other than `shown`; always within
    // one half period. Pure.
    static qint64 nextStepAt(qint64 ms, double shown);

    bool running() const { return m_running; }
    void setRunning(bool running);
    double phase() const { return m_phase; }
    // The shortest time between two steps, default 66 ms; at least 1.
    int stepMs() const { return m_stepMs; }
    void setStepMs(int ms);

signals:
    void runningChanged();
    void phaseChanged();
    void stepMsChanged();

private:
    void step();
    void scheduleNext();

    QTimer m_timer;
    bool m_running = false;
    int m_stepMs = 66;
    QElapsedTimer m_clock;
    double m_phase = 0;
};
