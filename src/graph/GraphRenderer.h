#pragma once
// The screen drawing: advances the view (a pending drag, the settling of the
// vertical offset, the legend's click areas), draws the complete graph area
// from scratch into the back buffer by the one drawing plan
// (graph/GraphPlan.h) and copies it to the graph control in one block, so
// the screen never shows a half-drawn picture.

#include <cstdint>

#include "data/MeasurementRecord.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"
#include "graph/PolylineBuffer.h"
#include "graph/ViewUpdate.h"
#include "platform/Clock.h"
#include "platform/DrawingSurface.h"

namespace vx31 {

struct GraphRenderContext {
    DrawingSurface& buffer;            // graphSurface, graphWidth x graphHeight
    DrawingSurface* window = nullptr;  // the graph control; nullptr skips the block copy
    const MeasurementRecord& record;
    GraphView& view;
    const GraphGeometry& geometry;
    ViewSelection selection;               // the two boxes as they stand now
    Clock* clock = nullptr;                // time stamps of the drawing (left alone when null)
    ViewUpdateHook* viewUpdate = nullptr;  // null: settleView
    PolylineBuffer* points = nullptr;      // null: the shared polylineBuffer()
    bool aggregateColumns = true;          // reduce each pixel column of a run (same pixels, fewer points)
};

// Advances the view for the next screen drawing: the hook's update (or
// settleView) and the legend's click areas. Returns the frame to draw.
ViewUpdate advanceScreenView(const GraphRenderContext& context);

// Time stamps, advanceScreenView, the drawing, the block copy.
void renderGraph(const GraphRenderContext& context);

// The legend entry j (oxHb, dxHb, toHb, rSO2) for legend unit L.
struct LegendEntry {
    int x = 0;      // label position (y is 5)
    Box clickBox;   // recorded in legendBox
    Box switchBox;  // the square covering the label's two spaces
};
LegendEntry legendEntry(int j, int legendUnit);

// A fresh back buffer of the graph's size: black like a new bitmap, so the
// ring the renderer leaves out shows black.
void clearGraphSurface(DrawingSurface& surface);

}  // namespace vx31
