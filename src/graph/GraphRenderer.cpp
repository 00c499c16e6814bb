#include "graph/GraphRenderer.h"

#include "graph/DrawingMedium.h"
#include "graph/GraphPlan.h"
#include "graph/GraphScale.h"

namespace vx31 {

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

ViewUpdate advanceScreenView(const GraphRenderContext& ctx) {
    GraphView& view = ctx.view;
    const GraphGeometry& g = ctx.geometry;
    for (int j = 0; j < 4; ++j) view.legendBox[static_cast<size_t>(j)] = legendEntry(j, g.legendUnit).clickBox;
    const ZoomLevel zoom = ctx.selection.zoom();
    // The navigation applies a pending drag here.
    return ctx.viewUpdate ? ctx.viewUpdate->update(view, g, zoom, pixelsPerSample(g), ctx.record.sampleCount)
                          : settleView(view, g, zoom);
}

void renderGraph(const GraphRenderContext& ctx) {
    const GraphGeometry& g = ctx.geometry;
    if (ctx.clock) ctx.view.renderStartTime = ctx.clock->milliseconds();

    const ViewUpdate frame = advanceScreenView(ctx);
    drawGraph(
        ctx.buffer, screenMedium(g),
        GraphPicture{ctx.record, ctx.view, g, ctx.selection, frame, std::nullopt, ctx.points, ctx.aggregateColumns});

    if (ctx.window) ctx.window->bitBlt(0, 0, g.graphWidth, g.graphHeight, ctx.buffer, 0, 0);
    if (ctx.clock) ctx.view.renderEndTime = ctx.clock->milliseconds();
}

}  // namespace vx31
