// SPDX-License-Identifier: Apache-2.0
// Drawing the graph into the Qt surface at a 1920 x 1050 screen, all four
// channels on, moving average 5, on a synthesized 24-hour measurement;
// the natural window also with 200 markers, spread over the day or all in
// the window, at the day's start and at its end (where the markers' walk
// over the times is longest).

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchDay.h"
#include "BenchGui.h"
#include "data/MovingAverage.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphScale.h"
#include "graph/MarkerPlacement.h"
#include "markers/Marker.h"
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

enum class Window { Start, End, Whole };
enum class Markers { None, OverTheDay, InTheWindow };

// 200 markers as a long operation might have them: points, every fifth an
// interval, every tenth of those excluded; over the whole day (some 7
// minutes apart), or all inside the window that starts at `from`.
std::vector<Marker> benchMarkers(Markers kind, int32_t from, int32_t samples) {
    static const char* const labels[] = {"麻酔導入", "手術開始", "人工心肺開始", "大動脈遮断", "遮断解除", "輸血"};
    std::vector<Marker> out;
    if (kind == Markers::None) return out;
    for (int k = 0; k < 200; ++k) {
        Marker m;
        m.onsetHalfSeconds = kind == Markers::OverTheDay ? int64_t{k} * 864 : from + int64_t{k} * samples / 200;
        m.label = labels[k % 6];
        if (k % 5 == 4) m.durationHalfSeconds = kind == Markers::OverTheDay ? 240 : 20;
        m.exclude = k % 50 == 49;
        out.push_back(m);
    }
    return out;
}

void renderLoop(benchmark::State& state, Window where, bool aggregate, Markers kind = Markers::None,
                double ratio = 1.0) {
    ensureGui();
    DayFixture& f = day();
    const GraphGeometry& g = f.geometry;
    // At a device pixel ratio the back buffer and the window's surface hold
    // ratio² times the pixels; the drawing plan is the same.
    QtSurface buffer(g.graphWidth, g.graphHeight, ratio), window(g.graphWidth, g.graphHeight, ratio);
    clearGraphSurface(buffer);
    GraphView view;
    view.showOxHb = view.showDxHb = view.showToHb = view.showRso2 = 1;
    resetWindowAfterLoad(view, f.record.durationHalfSeconds, g.samplesPerWidth);
    if (where == Window::Whole) view.windowEnd = f.record.sampleCount;
    if (where == Window::End) {
        view.windowStart = f.record.sampleCount - 1 - g.samplesPerWidth;
        view.windowEnd = f.record.sampleCount - 1;
    }
    // The day's elapsed time runs on from sample to sample but for the
    // pauses, so the markers inside the window are placed near its samples.
    const std::vector<Marker> markers = benchMarkers(kind, view.windowStart, g.samplesPerWidth);
    // Zoom 1/2 keeps all four traces inside the plot (the index channels of
    // the synthesized data run above 1).
    ViewSelection sel{0, 4};
    GraphRenderContext ctx{buffer, &window, f.record, view, g, sel};
    ctx.aggregateColumns = aggregate;
    ctx.markers = &markers;
    for (auto _ : state) {
        renderGraph(ctx, advanceScreenView(view, g, sel, f.record.sampleCount));
        benchmark::DoNotOptimize(window.image().constBits());
    }
    state.counters["samples"] = static_cast<double>(view.windowEnd - view.windowStart);
}

void BM_RenderNaturalWindow(benchmark::State& s) { renderLoop(s, Window::Start, true); }
void BM_RenderNaturalWindow200Markers(benchmark::State& s) { renderLoop(s, Window::Start, true, Markers::OverTheDay); }
void BM_RenderNaturalWindow200MarkersInView(benchmark::State& s) {
    renderLoop(s, Window::Start, true, Markers::InTheWindow);
}
void BM_RenderNaturalWindowAtEnd(benchmark::State& s) { renderLoop(s, Window::End, true); }
void BM_RenderNaturalWindowAtEnd200Markers(benchmark::State& s) {
    renderLoop(s, Window::End, true, Markers::OverTheDay);
}
// The markers' walk alone, over the whole day: what a frame at the day's end
// adds before it draws anything of them.
void BM_PlaceMarkersOverTheDay(benchmark::State& state) {
    DayFixture& f = day();
    const std::vector<Marker> markers = benchMarkers(Markers::OverTheDay, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(placeMarkers(f.record, markers, f.record.sampleCount));
}

void BM_RenderWholeDay(benchmark::State& s) { renderLoop(s, Window::Whole, true); }
// A HiDPI screen: the same frames at 150 % and 200 % (the argument in percent).
void BM_RenderNaturalWindowAtRatio(benchmark::State& s) {
    renderLoop(s, Window::Start, true, Markers::None, static_cast<double>(s.range(0)) / 100);
}
void BM_RenderWholeDayAtRatio(benchmark::State& s) {
    renderLoop(s, Window::Whole, true, Markers::None, static_cast<double>(s.range(0)) / 100);
}
void BM_RenderWholeDay200Markers(benchmark::State& s) { renderLoop(s, Window::Whole, true, Markers::OverTheDay); }
void BM_RenderWholeDayEveryPoint(benchmark::State& s) { renderLoop(s, Window::Whole, false); }

BENCHMARK(BM_RenderNaturalWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderNaturalWindow200Markers)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderNaturalWindow200MarkersInView)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderNaturalWindowAtEnd)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderNaturalWindowAtEnd200Markers)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlaceMarkersOverTheDay)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderWholeDay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderWholeDay200Markers)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderNaturalWindowAtRatio)
    ->Arg(150)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderWholeDayAtRatio)
    ->Arg(150)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderWholeDayEveryPoint)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
