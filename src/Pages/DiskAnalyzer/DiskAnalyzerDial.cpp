/*
 * Turns a scan progress into the dial's arc sweep, comet position and opacity, halo and percentage
 * text for the view to draw.
 */
#include "Pages/DiskAnalyzer/DiskAnalyzerDial.h"

#include "Engine/Formatter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

DiskAnalyzerDial DiskAnalyzerDial::at(double p)
{
    DiskAnalyzerDial dial;
    // The angle starts at twelve o'clock: p = 0.25 gives angle 0, so the comet sits at (80, 0),
    // three o'clock.
    const double angle = 2 * std::numbers::pi * p - std::numbers::pi / 2;
    dial.arcSweepDegrees = 360 * std::clamp(p, 0.0, 1.0);
    dial.cometX = std::cos(angle) * kArcRadius;
    dial.cometY = std::sin(angle) * kArcRadius;
    dial.cometOpacity = p > kCometThreshold ? 0.8 : 0;
    dial.haloScale = p > 0 ? 1 : 0.8;
    dial.haloOpacity = p > 0 ? 1 : 0.5;
    dial.percentText = Formatter::percentText(p);
    return dial;
}
