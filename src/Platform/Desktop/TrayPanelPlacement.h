#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace TrayPanelPlacement {

// Points between the tray icon and the panel, and between the panel and the
// screen's corner when the icon's place is unknown.
constexpr int kGap = 4;
constexpr int kCornerInset = 8;

// The top-left corner of a panel of `size` for a tray icon at `anchor` on a
// screen whose usable area is `available`:
// - a valid anchor in the upper half of the area: centred under the icon,
//   kGap below it; in the lower half (a bottom panel): centred above it;
// - no valid anchor (the tray host does not tell): kGap below the top of the
//   area, kCornerInset in from its right edge;
// then moved inside the area. A panel larger than the area keeps its top-left
// corner on the area's. Pure; any thread.
QPoint position(const QRect &anchor, const QSize &size, const QRect &available);

} // namespace TrayPanelPlacement
