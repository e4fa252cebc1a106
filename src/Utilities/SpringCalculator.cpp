#include "Utilities/SpringCalculator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SpringCalculator::SpringCalculator(QObject *parent)
    : QObject(parent)
{
}

SpringCalculator::Parameters SpringCalculator::parameters(double response, double dampingFraction)
{
    if (!(response > 0) || !std::isfinite(response))
        return {};
    const double z = std::isfinite(dampingFraction) ? std::max(0.0, dampingFraction) : 0.0;
    const double h = stepSeconds;
    const double w = 2 * std::numbers::pi / response;
    const double a = std::exp(-z * w * h);
    const double damping = 1 - a * a;
    // Underdamped poles are a complex pair (cos of the damped frequency);
    // overdamped ones are real (cosh); at z = 1 both give 1.
    const double oscillation = z < 1 ? std::cos(w * std::sqrt(1 - z * z) * h)
                                     : std::cosh(w * std::sqrt(z * z - 1) * h);
    const double spring = (2 - damping - 2 * a * oscillation) / h;
    return {spring, damping};
}

double SpringCalculator::unitStep(double response, double dampingFraction, double t)
{
    if (t <= 0)
        return 0;
    if (!(response > 0))
        return 1;
    const double z = std::max(0.0, dampingFraction);
    const double w = 2 * std::numbers::pi / response;
    const double decay = std::exp(-z * w * t);
    if (z < 1) {
        const double wd = w * std::sqrt(1 - z * z);
        return 1 - decay * (std::cos(wd * t) + (z * w / wd) * std::sin(wd * t));
    }
    if (z == 1)
        return 1 - decay * (1 + w * t);
    const double s = w * std::sqrt(z * z - 1);
    // cosh and sinh grow while decay shrinks; combine the exponents so long
    // times do not overflow into inf * 0.
    const double slow = std::exp((-z * w + s) * t);
    const double fast = std::exp((-z * w - s) * t);
    return 1 - (0.5 * (slow + fast) + (z * w / s) * 0.5 * (slow - fast));
}

double SpringCalculator::spring(double response, double dampingFraction) const
{
    return parameters(response, dampingFraction).spring;
}

double SpringCalculator::damping(double response, double dampingFraction) const
{
    return parameters(response, dampingFraction).damping;
}
