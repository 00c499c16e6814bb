#pragma once
// Draws the complete graph area from scratch into the back buffer and copies
// it to the graph control in one block, so the screen never shows a
// half-drawn picture.

#include <cstdint>

#include "data/MeasurementRecord.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"
#include "graph/PolylineBuffer.h"
#include "platform/Clock.h"
#include "platform/DrawingSurface.h"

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
ViewUpdate settledViewUpdate(GraphView& view, const GraphGeometry& g, const ZoomLevel& zoom);

// Every drawing runs its view update through this hook before it draws the
// plot; the pointer navigation plugs in here to apply a pending drag, so
// each redraw during a drag also moves the view.
class ViewUpdateHook {
public:
    virtual ~ViewUpdateHook() = default;
    virtual ViewUpdate update(GraphView& view, const GraphGeometry& g, const ZoomLevel& zoom, float pixelsPerSample,
                              int32_t sampleCount) = 0;
};

struct GraphRenderContext {
    DrawingSurface& buffer;            // graphSurface, graphWidth x graphHeight
    DrawingSurface* window = nullptr;  // the graph control; nullptr skips the block copy
    const MeasurementRecord& record;
    GraphView& view;
    const GraphGeometry& geometry;
    ViewSelection selection;               // the two boxes as they stand now
    Clock* clock = nullptr;                // time stamps of the drawing (left alone when null)
    ViewUpdateHook* viewUpdate = nullptr;  // null: settledViewUpdate
    PolylineBuffer* points = nullptr;      // null: the shared polylineBuffer()
    bool aggregateColumns = true;          // reduce each pixel column of a run (same pixels, fewer points)
};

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
