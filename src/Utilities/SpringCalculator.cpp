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

double SpringCalculator::settleSeconds(double response, double dampingFraction)
{
    if (!(response > 0) || !std::isfinite(response))
        return 0;
    constexpr double limit = 10;
    const double z = std::isfinite(dampingFraction) ? std::max(0.0, dampingFraction) : 0.0;
    // Past `end` the spring cannot leave the tolerance again: for an
    // underdamped one its envelope exp(-z w t) / sqrt(1 - z^2) is inside it;
    // an overdamped or critical one never turns back once inside.
    double end = limit;
    if (z > 0 && z < 1) {
        const double w = 2 * std::numbers::pi / response;
        end = std::min(limit, std::log(1 / (settleTolerance * std::sqrt(1 - z * z))) / (z * w));
    }
    // The last moment it is still outside, searched backwards in steps far
    // shorter than any swing.
    const double step = response / 2000;
    if (z >= 1) {
        for (double t = 0; t < limit; t += step) {
            if (1 - unitStep(response, z, t) < settleTolerance)
                return t;
        }
        return limit;
    }
    for (double t = end; t > 0; t -= step) {
        if (std::abs(1 - unitStep(response, z, t)) >= settleTolerance)
            return std::min(limit, t + step);
    }
    return 0;
}

QList<qreal> SpringCalculator::easingPoints(double response, double dampingFraction)
{
    const double total = settleSeconds(response, dampingFraction);
    if (!(total > 0))
        return {1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3, 1, 1};
    // Qt 6.4's spline holds at most ten segments (it writes past its end
    // with more). Segments that start short where the spring bends most and
    // grow towards its tail keep every cubic within two thousandths of it.
    constexpr int segments = 10;
    constexpr double spread = 1.6;
    auto timeAt = [&](int i) { return total * std::pow(double(i) / segments, spread); };
    const double h = total * 1e-5;
    auto position = [&](double t) { return t >= total ? 1.0 : unitStep(response, dampingFraction, t); };
    // Slope in the curve's units: position per unit of normalised time.
    auto slope = [&](double t) {
        const double a = std::max(0.0, t - h), b = t + h;
        return (unitStep(response, dampingFraction, b) - unitStep(response, dampingFraction, a)) / (b - a) * total;
    };
    QList<qreal> points;
    points.reserve(segments * 6);
    for (int i = 0; i < segments; ++i) {
        const double t0 = timeAt(i), t1 = timeAt(i + 1);
        const double x0 = t0 / total, x1 = t1 / total;
        const double third = (x1 - x0) / 3;
        const double y0 = position(t0), y1 = position(t1);
        points << x0 + third << y0 + slope(t0) * third;
        points << x1 - third << y1 - slope(t1) * third;
        points << x1 << y1;
    }
    points.back() = 1;
    points[points.size() - 2] = 1;
    return points;
}

int SpringCalculator::settleMilliseconds(double response, double dampingFraction) const
{
    return int(std::ceil(settleSeconds(response, dampingFraction) * 1000));
}

QVariantList SpringCalculator::easingCurve(double response, double dampingFraction) const
{
    QVariantList points;
    for (const qreal point : easingPoints(response, dampingFraction))
        points.append(point);
    return points;
}
