// SPDX-License-Identifier: Apache-2.0
#pragma once
// The view update that runs before every drawing: it settles the stored
// vertical offset and, through a hook, lets the pointer navigation apply a
// pending drag. Its result is the frame the drawing then shows; the drawing
// itself reads the view and changes nothing in it.

#include <cstdint>

#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"

namespace vx31 {

// What a drawing shows after its view update: the effective vertical offset
// and, with a measurement, the range of samples (windowEnd not yet clamped).
struct ViewUpdate {
    int offset = 0;
    int32_t start = 0;
    int32_t end = 0;
};

// The view update without a drag: the clamped vertical offset (resetting
// the stored one by the usual rule) and the stored window.
ViewUpdate settleView(GraphView& view, const GraphGeometry& g, const ZoomLevel& zoom);

// Every drawing runs its view update through this hook before it draws the
// plot; the pointer navigation plugs in here to apply a pending drag, so
// each redraw during a drag also moves the view.
class ViewUpdateHook {
public:
    virtual ~ViewUpdateHook() = default;
    virtual ViewUpdate update(GraphView& view, const GraphGeometry& g, const ZoomLevel& zoom, float pixelsPerSample,
                              int32_t sampleCount) = 0;
};

}  // namespace vx31
