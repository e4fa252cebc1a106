#pragma once

#include <QAbstractAnimation>
#include <QPauseAnimation>
#include <QtQml/qqmlregistration.h>

// A spring that carries one number to a target, moving as SpringAnimation
// does with SpringCalculator's values (the continuous spring its fixed steps
// follow), but ending as soon as the rest of its motion cannot be seen.
// SpringAnimation ends only once its speed, in units a second, is under its
// epsilon: for a ring's end that is half a pixel a second, so a spring that
// stopped moving anything visible a third of a second earlier still ticks
// the window every frame until then. This one ends when the farthest the
// spring can still swing from its target is under `tolerance` (in the
// value's units), and lands exactly on the target.
//
// It runs on Qt's animation clock (QUnifiedTimer), as Qt Quick animations
// do, so a test that steps that clock steps it too. Given a `step` (the
// least change of the value anything shows), it also rests between frames
// that would show nothing: a running animation makes the window draw at the
// display's rate even when nothing in it changed, so where the spring will
// not move by `step` for a few frames (near a turn, or in its tail) it pauses
// and waits out a QPauseAnimation of that length instead. While only pauses
// run, Qt parks its animation driver and wakes on a plain timer, so the
// window draws nothing meanwhile; on a stepped clock the pause is stepped
// like any animation.
//     SpringMotion { id: motion; response: 0.8; dampingFraction: 0.7; tolerance: 0.002 }
//     motion.springTo(0.75)            // readers bind to motion.value
//
// Main thread only.
class SpringMotion : public QAbstractAnimation
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(double target READ target NOTIFY targetChanged)
    Q_PROPERTY(double response READ response WRITE setResponse NOTIFY responseChanged)
    Q_PROPERTY(double dampingFraction READ dampingFraction WRITE setDampingFraction NOTIFY dampingFractionChanged)
    Q_PROPERTY(double tolerance READ tolerance WRITE setTolerance NOTIFY toleranceChanged)
    Q_PROPERTY(double step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    // Where the spring stands relative to its target (value - target) and
    // how fast it moves (units a second).
    struct State
    {
        double offset = 0;
        double velocity = 0;
    };

    explicit SpringMotion(QObject *parent = nullptr);

    // The state `seconds` after `from`, with no new target on the way: the
    // exact motion of the spring of `response` seconds and `dampingFraction`
    // (underdamped, critical and overdamped alike). `from` itself for
    // seconds <= 0; offset and velocity 0 for a response of zero or less (such
    // a spring is at its target at once). Pure.
    static State evolve(State from, double response, double dampingFraction, double seconds);
    // The farthest from its target the spring in `state` will be from now
    // on: |offset| or its next turning point, whichever is farther (later
    // turns are always nearer); |offset| alone when the response is zero or
    // less. Pure.
    static double reach(State state, double response, double dampingFraction);
    // How long the spring in `state` can rest before a frame shows anything:
    // the milliseconds, in whole frames of `frameMs`, before the one frame at
    // which its offset has moved `step` or more from `state`'s or it can end
    // (its reach under `tolerance`), less that frame; 0 when that is the
    // next frame, and at most `longestMs`. 0 for a step of zero or less (every
    // frame shows). Pure.
    static int restMs(State state, double response, double dampingFraction, double tolerance, double step, int frameMs,
                      int longestMs);

    double value() const { return m_value; }
    double target() const { return m_target; }
    // Seconds; default 0.55, as the kit's Spring. Changes take effect from
    // the next frame, keeping the position and speed.
    double response() const { return m_response; }
    void setResponse(double seconds);
    // Default 0.825; negative counts as 0.
    double dampingFraction() const { return m_dampingFraction; }
    void setDampingFraction(double fraction);
    // Default 0.0005, as the kit's Spring.
    double tolerance() const { return m_tolerance; }
    void setTolerance(double tolerance);
    // Default 0: every frame. Negative counts as 0.
    double step() const { return m_step; }
    void setStep(double step);
    // True from springTo() until the spring ends, resting between frames
    // included.
    bool running() const { return state() != QAbstractAnimation::Stopped; }

    // Moves towards `target` from where the spring stands, keeping its speed.
    // A spring at rest whose whole way there is under `tolerance` is put on
    // the target at once and does not run: such a move cannot be seen and
    // would cost frames. A non-finite target is ignored.
    Q_INVOKABLE void springTo(double target);
    // Puts the value on `value`, at rest, and stops. A non-finite value is
    // ignored.
    Q_INVOKABLE void jumpTo(double value);

    int duration() const override { return -1; }

signals:
    void valueChanged();
    void targetChanged();
    void responseChanged();
    void dampingFractionChanged();
    void toleranceChanged();
    void stepChanged();
    void runningChanged();

protected:
    void updateCurrentTime(int currentTime) override;
    void updateState(QAbstractAnimation::State newState, QAbstractAnimation::State oldState) override;

private:
    State now() const;
    void restartFrom(State state);
    void setValue(double value);
    void setTarget(double target);
    // Rests through the frames that would show nothing after `state`.
    void restIfQuiet(State state);
    void wake();
    // Animation time now, on Qt's animation clock.
    static qint64 clockMs();

    double m_value = 0;
    double m_target = 0;
    double m_response = 0.55;
    double m_dampingFraction = 0.825;
    double m_tolerance = 0.0005;
    double m_step = 0;
    QPauseAnimation m_rest;
    // Animation time at which the current rest began; -1 when not resting.
    qint64 m_restingSince = -1;
    // The state at m_fromMs of the animation's time, which the motion
    // since then follows; m_lastMs is the time of the last frame.
    State m_from;
    int m_fromMs = 0;
    int m_lastMs = 0;
};
