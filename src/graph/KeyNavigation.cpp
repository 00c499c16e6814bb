// SPDX-License-Identifier: Apache-2.0
#include "graph/KeyNavigation.h"

#include <algorithm>
#include <cstdint>

#include "graph/PointerNavigation.h"

namespace vx31 {

// Turns one view key into a single call of panWindowBy or zoomWindowAt, which change c.view in
// place and do the clamping. Pan distances come from the window as it was before the move, and a
// copy of that view tells afterwards whether anything changed.
bool navigationKey(const NavigationContext& c, ViewKey key) {
    if (!hasNavigableSamples(c) || c.drag.dragActive) return false;
    const GraphView before = c.view;
    const int64_t span = c.view.windowEnd - c.view.windowStart;
    // At least one sample, so that a window shorter than kWheelPanDivisor still moves.
    const int64_t step = std::max<int64_t>(span / kWheelPanDivisor, 1);
    // The plot's middle column in graph coordinates (the plot starts at 10).
    const int centre = 10 + c.geometry.plotWidth / 2;
    switch (key) {
        case ViewKey::StepBack:
            panWindowBy(c, -step);
            break;
        case ViewKey::StepForward:
            panWindowBy(c, step);
            break;
        case ViewKey::PageBack:
            panWindowBy(c, -std::max<int64_t>(span, 1));
            break;
        case ViewKey::PageForward:
            panWindowBy(c, std::max<int64_t>(span, 1));
            break;
        case ViewKey::Start:
            panWindowBy(c, -static_cast<int64_t>(c.view.windowStart));
            break;
        case ViewKey::End:
            // Past the last sample; the clamp ends the window there.
            panWindowBy(c, c.record.sampleCount);
            break;
        case ViewKey::ZoomIn:
            zoomWindowAt(c, centre, 1);
            break;
        case ViewKey::ZoomOut:
            zoomWindowAt(c, centre, -1);
            break;
    }
    // A move that the clamp undoes entirely leaves both ends as they were, so no redraw is asked
    // for.
    return c.view.windowStart != before.windowStart || c.view.windowEnd != before.windowEnd;
}

}  // namespace vx31
