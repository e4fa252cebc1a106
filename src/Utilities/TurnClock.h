#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The time behind endless slow turns, published in steps. A turn drawn as a
// faint gradient (a glint going round a ring) cannot be seen to move by a
// fraction of a degree, yet every change of its angle costs the window a whole
// frame; so this clock moves `elapsed` only every `stepMs`, and the turns a
// page binds to it (angle()) change a few times a second instead of at the
// display's rate. Steps are taken from a monotonic clock, never counted, so a
// late tick does not slow a turn down: it only shows the step that is due.
//
// Main thread only. `elapsed` counts running time alone: it stays where it is
// while stopped and goes on from there when started again.
class TurnClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int stepMs READ stepMs WRITE setStepMs NOTIFY stepMsChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)

public:
    // Milliseconds of a monotonic clock.
    using Now = std::function<qint64()>;

    explicit TurnClock(QObject *parent = nullptr);

    // The angle of a turn of `turnDegrees` (negative: anticlockwise) every
    // `periodMs`, `elapsedMs` into it: turnDegrees * (elapsedMs mod periodMs)
    // / periodMs, so it runs from 0 towards the full turn and starts over, as
    // a linear animation repeated without reversing does. 0 for a period of 0
    // or less, or a negative time.
    Q_INVOKABLE static double angle(double elapsedMs, double periodMs, double turnDegrees);
    // The last whole step reached after `runningMs` of running time: a
    // multiple of `stepMs` (`runningMs` itself when `stepMs` is below 1).
    static double steppedElapsed(double runningMs, int stepMs);

    bool running() const { return m_running; }
    void setRunning(bool running);
    // Default 250; a change takes effect at once (the next step is taken from
    // the running time, not from the previous step).
    int stepMs() const { return m_stepMs; }
    void setStepMs(int ms);
    double elapsed() const { return m_elapsed; }

    // Replaces the monotonic clock (tests step their own time). Call it before
    // the clock first runs.
    void setNow(Now now);
    // Publishes the step due now and schedules the next; the timer calls it.
    void tick();

signals:
    void runningChanged();
    void stepMsChanged();
    void elapsedChanged();

private:
    double runningMs() const;
    void scheduleNext();

    Now m_now;
    QTimer m_timer;
    bool m_running = false;
    int m_stepMs = 250;
    // Running time banked before the current run, and when the run began.
    double m_banked = 0;
    qint64 m_runStart = 0;
    double m_elapsed = 0;
};
