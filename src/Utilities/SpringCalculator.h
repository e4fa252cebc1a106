#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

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

    // QML access to parameters(): `spring: SpringCalculator.spring(0.4, 0.75)`.
    Q_INVOKABLE double spring(double response, double dampingFraction) const;
    Q_INVOKABLE double damping(double response, double dampingFraction) const;
};
