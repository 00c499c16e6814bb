// Drawing the graph into the Qt surface at a 1920 x 1050 screen, all four
// channels on, moving average 5, on a synthesized 24-hour measurement.

#include <benchmark/benchmark.h>

#include "BenchDay.h"
#include "BenchGui.h"
#include "data/MovingAverage.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphScale.h"
#include "platform/qt/QtSurface.h"

namespace {

using namespace vx31;

using bench::ensureGui;

struct DayFixture {
    MeasurementRecord record;
    GraphGeometry geometry = computeGraphGeometry(clampScreenMetrics({1920, 1050, 20}));

    DayFixture() {
        bench::decodeDay(record, bench::synthesizedDay(11, 2));
        applyMovingAverage(record, 5);
    }
};

DayFixture& day() {
    static DayFixture f;
    return f;
}

void renderLoop(benchmark::State& state, bool wholeDay, bool aggregate) {
    ensureGui();
    DayFixture& f = day();
    const GraphGeometry& g = f.geometry;
    QtSurface buffer(g.graphWidth, g.graphHeight), window(g.graphWidth, g.graphHeight);
    clearGraphSurface(buffer);
    GraphView view;
    view.showOxHb = view.showDxHb = view.showToHb = view.showRso2 = 1;
    resetWindowAfterLoad(view, f.record.durationHalfSeconds, g.samplesPerWidth);
    if (wholeDay) view.windowEnd = f.record.sampleCount;
    // Zoom 1/2 keeps all four traces inside the plot (the index channels of
    // the synthesized data run above 1).
    ViewSelection sel{0, 4};
    GraphRenderContext ctx{buffer, &window, f.record, view, g, sel};
    ctx.aggregateColumns = aggregate;
    for (auto _ : state) {
        renderGraph(ctx, advanceScreenView(view, g, sel, f.record.sampleCount));
        benchmark::DoNotOptimize(window.image().constBits());
    }
    state.counters["samples"] = static_cast<double>(view.windowEnd - view.windowStart);
}

void BM_RenderNaturalWindow(benchmark::State& s) { renderLoop(s, false, true); }
void BM_RenderWholeDay(benchmark::State& s) { renderLoop(s, true, true); }
void BM_RenderWholeDayEveryPoint(benchmark::State& s) { renderLoop(s, true, false); }

BENCHMARK(BM_RenderNaturalWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderWholeDay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderWholeDayEveryPoint)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
