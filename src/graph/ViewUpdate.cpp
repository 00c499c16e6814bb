// SPDX-License-Identifier: Apache-2.0
#include "graph/ViewUpdate.h"

#include "graph/GraphScale.h"

namespace vx31 {

// Settles the stored vertical offset from the plot height and zoom steps, and passes the window
// bounds on unchanged.
ViewUpdate settleView(GraphView& view, const GraphGeometry& g, const ZoomLevel& zoom) {
    ViewUpdate u;
    u.offset = settleVerticalOffset(view.verticalOffset, g.plotHeight, zoom.steps);
    u.start = view.windowStart;
    u.end = view.windowEnd;
    return u;
}

}  // namespace vx31
