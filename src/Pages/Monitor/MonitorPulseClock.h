#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The breath of the Monitor's "Live" dot, in coarse steps. The pulse is the
// kit's (0 to 1 and back, ease-in-out, 0.8 s each way, forever), but a Qt
// Quick animation ticks every frame and so redraws the whole window 60 times
// a second for a 7-point dot; this clock moves `phase` on a plain timer,
// `stepMs` apart (66 ms, about 15 steps a second), and only by visible
// amounts, so the window draws only when the dot has changed.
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
    // The smallest change of `phase` a step publishes: the dot's opacity
    // spans 0.2 of the phase's range, so this is one level in 255 of it.
    static constexpr double kMinPhaseStep = 0.02;

    explicit MonitorPulseClock(QObject *parent = nullptr);

    // The phase `ms` milliseconds into the pulse: 0 at 0, eased up to 1 at
    // 800, eased back to 0 at 1600, and so on; 0 for negative times.
    static double phaseAt(qint64 ms);

    bool running() const { return m_timer.isActive(); }
    void setRunning(bool running);
    double phase() const { return m_phase; }
    int stepMs() const { return m_timer.interval(); }
    // At least 1.
    void setStepMs(int ms);

signals:
    void runningChanged();
    void phaseChanged();
    void stepMsChanged();

private:
    void step();

    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_phase = 0;
};
