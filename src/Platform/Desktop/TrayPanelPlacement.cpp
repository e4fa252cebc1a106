/*
 * Places a tray panel centred on its icon (below or above it), or near the area's top-right corner
 * when no icon rectangle is known, then clamps the result into the usable area.
 */
#include "Platform/Desktop/TrayPanelPlacement.h"

#include <algorithm>

namespace TrayPanelPlacement {

QPoint position(const QRect &anchor, const QSize &size, const QRect &available)
{
    int x = 0;
    int y = 0;
    if (anchor.isValid()) {
        x = anchor.x() + (anchor.width() - size.width()) / 2;
        // Doubled centres avoid halving. For example, an anchor at y 900 with height 24, in an
        // area from 0 to 1000, gives 1824 > 1000, so the panel goes above.
        const bool below = 2 * anchor.y() + anchor.height() <= 2 * available.y() + available.height();
        y = below ? anchor.y() + anchor.height() + kGap : anchor.y() - kGap - size.height();
    } else {
        x = available.x() + available.width() - kCornerInset - size.width();
        y = available.y() + kGap;
    }
    // The last position that keeps the panel's far edge inside the area.
    const int maxX = std::max(available.x(), available.x() + available.width() - size.width());
    const int maxY = std::max(available.y(), available.y() + available.height() - size.height());
    return {std::clamp(x, available.x(), maxX), std::clamp(y, available.y(), maxY)};
}

} // namespace TrayPanelPlacement
