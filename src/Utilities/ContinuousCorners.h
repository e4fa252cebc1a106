#pragma once

#include <QPainterPath>
#include <QRectF>

// Rounded-rectangle outlines with continuous corners: the curvature eases in
// along the edge instead of jumping from straight to circular, so a corner of
// radius r starts about 1.53 r before the corner point.
namespace ContinuousCorners {

// The outline of `rect` with continuous corners of `radius`. When the rectangle
// is too small for the eased corner, plain circular corners of
// min(radius, shorter side / 2) are used. `continuous` false always gives
// circular corners.
QPainterPath path(const QRectF &rect, qreal radius, bool continuous = true);

} // namespace ContinuousCorners
