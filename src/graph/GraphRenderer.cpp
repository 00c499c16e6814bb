// SPDX-License-Identifier: Apache-2.0
#include "graph/GraphRenderer.h"

#include "graph/DrawingMedium.h"
#include "graph/GraphPlan.h"
#include "graph/GraphScale.h"

namespace vx31 {

// Entries start 4.5 legend units apart with L / 2 truncated: for L = 20 the labels sit at x = 100,
// 190, 280 and 370. Each click box is 80 wide, so a gap of 10 keeps neighbours from overlapping.
LegendEntry legendEntry(int j, int L) {
    LegendEntry e;
    e.x = 5 * L + j * (4 * L + L / 2);
    e.clickBox = {e.x, 5, e.x + 4 * L, L + 5};
    e.switchBox = legendSwitchBox(e.x, 5, L);
    return e;
}

void clearGraphSurface(DrawingSurface& surface) {
    surface.fillSolidRect(0, 0, surface.width(), surface.height(), Rgb{0, 0, 0});
}

ViewUpdate advanceScreenView(GraphView& view, const GraphGeometry& g, ViewSelection selection, int32_t sampleCount,
                             ViewUpdateHook* hook) {
    const ZoomLevel zoom = selection.zoom();
    // The hook replaces settleView rather than running after it, so a hook must leave the view fit
    // to draw by itself.
    return hook ? hook->update(view, g, zoom, pixelsPerSample(g), sampleCount) : settleView(view, g, zoom);
}

DrawnFrame renderGraph(const GraphRenderContext& ctx, const ViewUpdate& frame) {
    const GraphGeometry& g = ctx.geometry;
    DrawnFrame drawn;
    if (ctx.clock) drawn.startTime = ctx.clock->milliseconds();
    drawGraph(ctx.buffer, screenMedium(g),
              GraphPicture{ctx.record, ctx.view, g, ctx.selection, frame, std::nullopt, ctx.points,
                           ctx.aggregateColumns, ctx.markers, ctx.words});
    // The copy waits until drawGraph has finished, and a null window leaves the result in the back
    // buffer alone.
    if (ctx.window) ctx.window->bitBlt(0, 0, g.graphWidth, g.graphHeight, ctx.buffer, 0, 0);
    for (size_t j = 0; j < drawn.legendBoxes.size(); ++j)
        drawn.legendBoxes[j] = legendEntry(static_cast<int>(j), g.legendUnit).clickBox;
    drawn.shown = frame;
    // Taken after the block copy, so the measured time includes it.
    if (ctx.clock) drawn.endTime = ctx.clock->milliseconds();
    return drawn;
}

}  // namespace vx31
