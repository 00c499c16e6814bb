#include "graph/GraphRenderer.h"

#include <algorithm>

#include "graph/DrawingResources.h"
#include "graph/GraphScale.h"
#include "graph/MeasurementDateLine.h"
#include "graph/TimeWalk.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

// Samples actually present: the count, but never beyond the arrays (a record
// whose count and arrays disagree must not make the drawing read past them).
int32_t usableSampleCount(const MeasurementRecord& r) {
    size_t n = r.sampleCount > 0 ? static_cast<size_t>(r.sampleCount) : 0;
    for (size_t s : {r.sampleTime.size(), r.rawRso2.size(), r.rawOxHb.size(), r.rawDxHb.size(), r.rawToHb.size(),
                     r.smoothRso2.size(), r.smoothOxHb.size(), r.smoothDxHb.size(), r.smoothToHb.size()})
        n = std::min(n, s);
    return static_cast<int32_t>(n);
}

void text(DrawingSurface& s, int x, int y, const std::u16string& t) { s.textOut(x, y, t); }

void drawLegend(DrawingSurface& s, GraphView& view, int L) {
    static constexpr const char16_t* kLabels[4] = {u"[  OXHb]", u"[  DXHb]", u"[  TOHb]", u"[  rSO2]"};
    s.selectFont(legendFont(L));
    s.setBkColor(colors::kWhite);
    for (int j = 0; j < 4; ++j) {
        const Channel c = kLegendOrder[static_cast<size_t>(j)];
        const LegendEntry e = legendEntry(j, L);
        s.setTextColor(channelColor(c));
        s.textOut(e.x, 5, kLabels[j]);
        view.legendBox[static_cast<size_t>(j)] = e.clickBox;
        const Box& b = e.switchBox;
        if (channelShown(view, c)) {
            s.fillSolidRect(b.left, b.top, b.right - b.left, b.bottom - b.top, channelColor(c));
        } else {
            s.selectPen(switchOutlinePen(c));
            s.selectBrush(colors::kWhite);
            s.rectangle(b.left, b.top, b.right, b.bottom);
        }
    }
}

void drawFrame(DrawingSurface& s, const GraphGeometry& g) {
    const int top = g.plotTop, bottom = g.plotBottom(), right = g.plotRight();
    s.selectPen(framePen());
    s.moveTo(10, top);
    s.lineTo(10, bottom);
    s.lineTo(right, bottom);
    s.lineTo(right, top);
    s.lineTo(10, top);
    s.moveTo(9, top - 1);
    s.lineTo(9, bottom + 1);
    s.lineTo(right + 1, bottom + 1);
    s.lineTo(right + 1, top - 1);
    s.lineTo(9, top - 1);
}

// One channel's runs. The loop visits every visible sample (a whole day
// squeezed into the plot is some 170,000 per channel), so it works on the
// raw arrays; the data tests are those of channelHasData.
void drawTrace(DrawingSurface& s, RunWriter& run, const MeasurementRecord& r, Channel c, int averageLength,
               const VisibleRange& range, const HorizontalScale& hs, const VerticalScale& vs) {
    if (range.end <= range.start) return;
    s.selectPen(tracePen(c));
    const float* values = channelValues(r, c, averageLength).data();
    const float* rawRso2 = r.rawRso2.data();
    const int32_t* times = r.sampleTime.data();
    const bool rso2 = c == Channel::Rso2;
    const float scale = rso2 ? vs.percentScale : vs.indexScale;
    const float base = static_cast<float>(vs.baseline);
    const int lo = vs.plotTop + 1;

    // The window's first sample has its own data test and clamp.
    const int32_t start = range.start;
    if (channelHasData(r, c, averageLength, start, true))
        run.begin({hs.x(start), vs.y(valueScaleOf(c), values[start], rso2)});
    for (int32_t i = start + 1; i < range.end; ++i) {
        const bool has = rso2 ? rawRso2[i] > 0.01f : values[i] >= 0.0f;
        if (!has) {
            run.end();
            continue;
        }
        const Point p{hs.x(i), vs.clampRow(base - scale * values[i], lo)};
        if (times[i] != -1 || !run.open())
            run.begin(p);
        else
            run.add(p);
    }
    run.end();
}

}  // namespace

ViewUpdate settledViewUpdate(GraphView& view, const GraphGeometry& g, const ZoomLevel& zoom) {
    ViewUpdate u;
    u.offset = effectiveVerticalOffset(view.verticalOffset, g.plotHeight, zoom.steps);
    u.start = view.windowStart;
    u.end = view.windowEnd;
    return u;
}

LegendEntry legendEntry(int j, int L) {
    const int J = 2 * L / 5, A = 11 * L / 10, B = 21 * L / 40, S = 4 * L + L / 2;
    LegendEntry e;
    e.x = 5 * L + j * S;
    e.clickBox = {e.x, 5, e.x + 4 * L, L + 5};
    e.switchBox = {e.x + A - J, 5 + B - J, e.x + A + J, 5 + B + J};
    return e;
}

void clearGraphSurface(DrawingSurface& surface) {
    surface.fillSolidRect(0, 0, surface.width(), surface.height(), Rgb{0, 0, 0});
}

void renderGraph(const GraphRenderContext& ctx) {
    DrawingSurface& s = ctx.buffer;
    GraphView& view = ctx.view;
    const GraphGeometry& g = ctx.geometry;
    const MeasurementRecord& r = ctx.record;
    const int L = g.legendUnit, T = g.textUnit, top = g.plotTop, PW = g.plotWidth, right = g.plotRight(),
              bottom = g.plotBottom();
    const int32_t n = usableSampleCount(r);

    if (ctx.clock) view.renderStartTime = ctx.clock->milliseconds();

    s.fillSolidRect(1, 1, g.graphWidth - 2, g.graphHeight - 2, colors::kWhite);

    const ZoomLevel zoom = ctx.selection.zoom();
    const int averageLength = ctx.selection.averageLength();
    const float pps = pixelsPerSample(g);

    // Axis titles.
    s.selectFont(labelFont());
    s.setTextColor(colors::kText);
    s.setBkColor(colors::kWhite);
    text(s, PW - 53, top - 18, u"[Index]");
    text(s, 12, top - 18, u"rSO2[%]");

    drawLegend(s, view, L);

    if (n > 0) {
        s.selectFont(labelFont());
        s.setTextColor(colors::kText);
        s.setBkColor(colors::kWhite);
        text(s, 5 * L, top - 18, measurementDateLine(r));
    }

    // View update: the navigation applies a pending drag here.
    ViewUpdate u =
        ctx.viewUpdate ? ctx.viewUpdate->update(view, g, zoom, pps, r.sampleCount) : settledViewUpdate(view, g, zoom);
    // The window never starts before the first sample, whatever the state.
    u.start = std::max<int32_t>(u.start, 0);
    const VisibleRange range = visibleRange(u.start, u.end, n);
    const HorizontalScale hs(range, pps, g.samplesPerWidth);
    const VerticalScale vs(g, zoom.factor, u.offset);

    // Restart markers: two adjacent lines at each anchor inside the window.
    if (n > 0) {
        s.selectPen(markerPen());
        const int32_t stop = std::min(u.end, n);
        for (int32_t i = range.start + 1; i < stop; ++i) {
            if (r.sampleTime[static_cast<size_t>(i)] == -1) continue;
            const int x = hs.x(i);
            s.moveTo(x, top);
            s.lineTo(x, bottom);
            s.moveTo(x + 1, top);
            s.lineTo(x + 1, bottom);
        }
    }

    // Value grid and labels.
    const std::vector<ValueLine> lines = valueLines(g, zoom, vs.baseline);
    s.selectPen(gridPen());
    for (const ValueLine& l : lines) {
        if (!l.gridVisible) continue;
        s.moveTo(10, l.y);
        s.lineTo(right, l.y);
    }
    s.selectFont(labelFont());
    s.setTextColor(colors::kText);
    s.setBkColor(colors::kWhite);
    const int indexX = static_cast<int>(static_cast<double>(right) - 49.6);
    for (const ValueLine& l : lines)
        if (!l.index.empty()) text(s, indexX, l.labelY - 17, l.index);
    for (const ValueLine& l : lines)
        if (!l.percent.empty()) text(s, 14, l.labelY - 17, l.percent);

    if (n > 0) {
        // Time axis: grid line and label at each tick; a label that would
        // run into the previous one drops to a second row.
        const int step = timeTickStep(range, g.samplesPerWidth);
        int previousLabelEnd = -4 * T;
        forEachTimeTick(r, range, step, [&](int32_t i, uint32_t t) {
            const int x = hs.x(i);
            if (!(10 < x && x < right)) return;
            s.selectPen(gridPen());
            s.moveTo(x, top);
            s.lineTo(x, bottom);
            if (x < PW - 4 * T - 2) {
                const int y = x + 4 > previousLabelEnd ? top + 4 : top + T + 6;
                s.selectFont(labelFont());
                s.setTextColor(colors::kText);
                s.setBkColor(colors::kWhite);
                text(s, x + 4, y, formatClock(t));
                previousLabelEnd = x + 4 * T + 4;
            }
        });

        // Traces: rSO2 first, oxHb last (on top).
        RunWriter run(s, ctx.points ? *ctx.points : polylineBuffer(), ctx.aggregateColumns);
        for (Channel c : kTraceOrder)
            if (channelShown(view, c)) drawTrace(s, run, r, c, averageLength, range, hs, vs);

        // Restart labels, "end of the previous segment → start of the new one",
        // stacked upward from the bottom of the plot.
        s.selectFont(labelFont());
        s.setTextColor(colors::kRestartText);
        s.setBkColor(colors::kWhite);
        RestartRows rows(T, 8);
        forEachRestart(r, range.start, range.end, [&](int32_t i, uint32_t before, uint32_t after) {
            const int x = hs.x(i);
            const int row = rows.place(x);
            if (0 < x && x < PW - 9 * T - 12)
                text(s, x + 4, bottom - (T + 2) * (row + 1) - 2, formatRestart(before, after));
        });
    }

    drawFrame(s, g);

    if (ctx.window) ctx.window->bitBlt(0, 0, g.graphWidth, g.graphHeight, s, 0, 0);

    if (ctx.clock) view.renderEndTime = ctx.clock->milliseconds();
}

}  // namespace vx31
