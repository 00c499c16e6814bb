// SPDX-License-Identifier: Apache-2.0
#pragma once
// The screen drawing in two explicit steps: advanceScreenView moves the view
// (a pending drag, the settling of the vertical offset), then renderGraph
// draws the complete graph area of that frame from scratch into the back
// buffer by the one drawing plan (graph/GraphPlan.h), copies it to the graph
// control in one block, so the screen never shows a half-drawn picture, and
// returns what it drew. The drawing itself changes nothing but surfaces.

#include <cstdint>
#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/DrawnFrame.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"
#include "graph/PolylineBuffer.h"
#include "graph/ViewUpdate.h"
#include "markers/Marker.h"
#include "platform/Clock.h"
#include "platform/DrawingSurface.h"
#include "platform/Message.h"

namespace vx31 {

struct GraphRenderContext {
    DrawingSurface& buffer;            // graphSurface, graphWidth x graphHeight
    DrawingSurface* window = nullptr;  // the graph control; nullptr skips the block copy
    const MeasurementRecord& record;
    const GraphView& view;
    const GraphGeometry& geometry;
    ViewSelection selection;                       // the two boxes as they stand now
    Clock* clock = nullptr;                        // time stamps of the drawing (0 when null)
    PolylineBuffer* points = nullptr;              // null: the shared polylineBuffer()
    bool aggregateColumns = true;                  // reduce each pixel column of a run (same pixels, fewer points)
    const std::vector<Marker>* markers = nullptr;  // the user's markers; null or empty: none
    MessageWording words = sourceWords;            // the drawn texts' language (GraphPicture::words)
};

// Advances the view for the next screen drawing: the hook's update (the
// pointer navigation applies a pending drag there) or, without one,
// settleView. Returns the frame to draw.
ViewUpdate advanceScreenView(GraphView& view, const GraphGeometry& geometry, ViewSelection selection,
                             int32_t sampleCount, ViewUpdateHook* hook = nullptr);

// Draws `frame` (what advanceScreenView returned) and copies it to the
// window: the time stamps, the legend's click areas and the frame itself.
DrawnFrame renderGraph(const GraphRenderContext& context, const ViewUpdate& frame);

// The legend entry j (oxHb, dxHb, toHb, rSO2) for legend unit L.
struct LegendEntry {
    int x = 0;      // label position (y is 5)
    Box clickBox;   // DrawnFrame::legendBoxes
    Box switchBox;  // the square covering the label's two spaces
};
LegendEntry legendEntry(int j, int legendUnit);

// A fresh back buffer of the graph's size: black like a new bitmap, so the
// ring the renderer leaves out shows black.
void clearGraphSurface(DrawingSurface& surface);

}  // namespace vx31
