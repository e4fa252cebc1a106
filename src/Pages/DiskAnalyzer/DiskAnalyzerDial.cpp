#include "Pages/DiskAnalyzer/DiskAnalyzerDial.h"

#include "Platform/Format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

DiskAnalyzerDial DiskAnalyzerDial::at(double p)
{
    DiskAnalyzerDial dial;
    const double angle = 2 * std::numbers::pi * p - std::numbers::pi / 2;
    dial.arcSweepDegrees = 360 * std::clamp(p, 0.0, 1.0);
    dial.cometX = std::cos(angle) * kArcRadius;
    dial.cometY = std::sin(angle) * kArcRadius;
    dial.cometOpacity = p > kCometThreshold ? 0.8 : 0;
    dial.haloScale = p > 0 ? 1 : 0.8;
    dial.haloOpacity = p > 0 ? 1 : 0.5;
    dial.percentText = Format::printf("%.0f%%", p * 100);
    return dial;
}

QVariantMap DiskAnalyzerDial::toMap() const
{
    return {
        {QStringLiteral("arcStartDegrees"), arcStartDegrees},
        {QStringLiteral("arcSweepDegrees"), arcSweepDegrees},
        {QStringLiteral("cometX"), cometX},
        {QStringLiteral("cometY"), cometY},
        {QStringLiteral("cometOpacity"), cometOpacity},
        {QStringLiteral("haloScale"), haloScale},
        {QStringLiteral("haloOpacity"), haloOpacity},
        {QStringLiteral("percentText"), percentText},
    };
}
