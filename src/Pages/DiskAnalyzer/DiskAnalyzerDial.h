#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The geometry of the Disk Analyzer's scanning dial for a progress p (0 to 1):
// a 160-point arc from twelve o'clock clockwise, the comet riding its head, the
// halo that grows in once the walk has counted anything. Pure; any thread.
struct DiskAnalyzerDial
{
    Q_GADGET
    QML_VALUE_TYPE(diskAnalyzerDial)
    Q_PROPERTY(double arcStartDegrees MEMBER arcStartDegrees CONSTANT)
    Q_PROPERTY(double arcSweepDegrees MEMBER arcSweepDegrees CONSTANT)
    Q_PROPERTY(double cometX MEMBER cometX CONSTANT)
    Q_PROPERTY(double cometY MEMBER cometY CONSTANT)
    Q_PROPERTY(double cometOpacity MEMBER cometOpacity CONSTANT)
    Q_PROPERTY(double haloScale MEMBER haloScale CONSTANT)
    Q_PROPERTY(double haloOpacity MEMBER haloOpacity CONSTANT)
    Q_PROPERTY(QString percentText MEMBER percentText CONSTANT)

public:
    static constexpr double kArcRadius = 80;       // half the 160-point circle
    static constexpr double kCometThreshold = 0.02; // the comet shows above it

    double arcStartDegrees = -90; // twelve o'clock, clockwise from there
    double arcSweepDegrees = 0;   // 360 x p, p held to 0..1
    double cometX = 0;            // from the centre: cos(2 pi p - pi/2) x 80
    double cometY = -kArcRadius;  // sin(2 pi p - pi/2) x 80 (down is positive)
    double cometOpacity = 0;      // 0.8 above 2 %, else 0
    double haloScale = 0.8;       // 1 once p > 0
    double haloOpacity = 0.5;     // 1 once p > 0
    QString percentText;          // "%.0f%%" of p x 100

    // The dial at progress `p` (the comet follows p as given, so a spring's
    // overshoot carries it a little past the top; the arc is held to a full
    // circle).
    static DiskAnalyzerDial at(double p);
};
