#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How a page's change of state is drawn: on a spring (its response in seconds
// and its damping fraction, as the kit's `Spring` reads them) or, with no
// curve, at once. A view model publishes one with each change of its page
// state, before the state itself, so the view's slots read the change's own
// curve:
//     StateSlot { current: ...; curve: root.viewModel.stateCurve }
// A plain value: any thread.
struct StateCurve
{
    Q_GADGET
    QML_ANONYMOUS
    // False for a change shown at once (then response and dampingFraction are 0).
    Q_PROPERTY(bool animated MEMBER animated CONSTANT)
    Q_PROPERTY(double response MEMBER response CONSTANT)
    Q_PROPERTY(double dampingFraction MEMBER dampingFraction CONSTANT)

public:
    bool animated = false;
    double response = 0;
    double dampingFraction = 0;

    // A spring of `response` seconds and `dampingFraction`.
    static StateCurve spring(double response, double dampingFraction)
    {
        StateCurve curve;
        curve.animated = true;
        curve.response = response;
        curve.dampingFraction = dampingFraction;
        return curve;
    }
    // No curve: the change is shown at once.
    static StateCurve none() { return StateCurve(); }

    friend bool operator==(const StateCurve &, const StateCurve &) = default;
};
