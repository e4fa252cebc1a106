#pragma once

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Turns a spring given by its response (the period of the undamped
// oscillation, in seconds) and its damping fraction (1 = critically damped)
// into the `spring` and `damping` of Qt's SpringAnimation.
//
// SpringAnimation integrates in fixed 16 ms steps:
//     v += spring * (to - x) - damping * v;   x += v * 0.016
// Both values are chosen so that this discrete system decays and oscillates
// exactly like the continuous spring sampled every 16 ms: the step matrix has
// determinant 1 - damping = exp(-2 z w h) and trace 2 - spring h - damping =
// 2 exp(-z w h) cos(w sqrt(1 - z^2) h), with w = 2 pi / response, h = 0.016.
class SpringCalculator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Parameters
    {
        double spring = 0;
        double damping = 0;
    };

    // The fixed integration step of SpringAnimation, in seconds.
    static constexpr double stepSeconds = 0.016;

    explicit SpringCalculator(QObject *parent = nullptr);

    // SpringAnimation values for the spring. A response of zero or less gives
    // {0, 0}: SpringAnimation then jumps to its target at once. A negative
    // damping fraction counts as 0; above 1 the spring is overdamped.
    static Parameters parameters(double response, double dampingFraction);

    // The analytic spring moving from 0 to 1 at rest: its position t seconds
    // after the start (0 for t <= 0).
    static double unitStep(double response, double dampingFraction, double t);

    // How much of a move a timed spring leaves undone when it ends: half a
    // point of a 1000-point move.
    static constexpr double settleTolerance = 0.0005;

    // How long unitStep takes to stay within settleTolerance of 1 for good,
    // in seconds: 0 for a response of zero or less, at most 10 s (an
    // undamped spring never settles). Pure; any thread.
    static double settleSeconds(double response, double dampingFraction);

    // unitStep over [0, settleSeconds] as an easing curve of
    // Easing.BezierSpline, time and position both from 0 to 1: the points
    // [c1x, c1y, c2x, c2y, x, y, ...] of cubic segments that meet the spring
    // at their ends in position and slope, the last ending at (1, 1). Within
    // two thousandths of the spring everywhere; never more than ten segments
    // (Qt 6.4's spline holds no more). A response of zero or less gives the
    // straight segment to (1, 1). Pure; any thread.
    static QList<qreal> easingPoints(double response, double dampingFraction);

    // QML access to parameters(): `spring: SpringCalculator.spring(0.4, 0.75)`.
    Q_INVOKABLE double spring(double response, double dampingFraction) const;
    Q_INVOKABLE double damping(double response, double dampingFraction) const;
    // QML access to settleSeconds (whole milliseconds, rounded up) and
    // easingPoints, for TimedSpring. Main thread (QML).
    Q_INVOKABLE int settleMilliseconds(double response, double dampingFraction) const;
    // (A variant list: what the easing's bezierCurve property takes.)
    Q_INVOKABLE QVariantList easingCurve(double response, double dampingFraction) const;
};
