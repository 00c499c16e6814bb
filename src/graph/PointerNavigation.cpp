// SPDX-License-Identifier: Apache-2.0
#include "graph/PointerNavigation.h"

#include <algorithm>
#include <cmath>

#include "graph/GraphScale.h"

namespace vx31 {

namespace {

bool onLegend(const NavigationContext& c, int x, int y) {
    return std::any_of(c.legend.begin(), c.legend.end(), [&](const Box& b) { return b.contains(x, y); });
}

// Pixels per sample of a window `span` samples long, as the drawing scales it.
double scaleFor(int32_t span, const GraphGeometry& g) {
    const float pps = pixelsPerSample(g);
    return span > g.samplesPerWidth ? static_cast<double>(pps) * g.samplesPerWidth / span : pps;
}

// Gives the window `span` samples starting at s, through the drawing's pan
// clamp.
void placeWindow(const NavigationContext& c, int32_t s, int32_t span) {
    c.view.windowEnd = c.view.windowStart + span;
    panWindowInSamples(c.view, s, c.record.sampleCount, c.geometry.samplesPerWidth);
}

}  // namespace

bool hasNavigableSamples(const NavigationContext& c) {
    return c.record.durationHalfSeconds > 0 && c.record.sampleCount > 1;
}

void zoomWindowAt(const NavigationContext& c, int x, int notches) {
    const GraphGeometry& g = c.geometry;
    const VisibleRange r = visibleRange(c.view.windowStart, c.view.windowEnd, c.record.sampleCount);
    // The sample position under the pointer, fractional so that repeated
    // notches do not creep.
    const double at = r.start + (x - 10) / scaleFor(r.span, g);
    const int32_t whole = c.record.sampleCount - 1;
    const int32_t longest = std::max(whole, g.samplesPerWidth);
    double span = std::max(r.span, 1);
    span *= std::pow(kWheelZoomFactor, -notches);
    const auto newSpan = static_cast<int32_t>(
        std::clamp(std::lround(span), static_cast<long>(g.samplesPerWidth), static_cast<long>(longest)));
    const auto s = static_cast<int32_t>(std::lround(at - (x - 10) / scaleFor(newSpan, g)));
    placeWindow(c, s, newSpan);
}

void panWindowBy(const NavigationContext& c, int64_t samples) {
    const int64_t s = std::clamp<int64_t>(c.view.windowStart + samples, INT32_MIN, INT32_MAX);
    panWindowInSamples(c.view, static_cast<int32_t>(s), c.record.sampleCount, c.geometry.samplesPerWidth);
}

std::optional<int32_t> sampleUnderPointer(const GraphView& v, const GraphGeometry& g, const MeasurementRecord& r,
                                          int x) {
    const VisibleRange range = visibleRange(v.windowStart, v.windowEnd, r.sampleCount);
    if (range.span <= 0 || x < 10 || x >= g.plotWidth + 10) return std::nullopt;
    const HorizontalScale h(range, pixelsPerSample(g), g.samplesPerWidth);
    auto i = static_cast<int32_t>(range.start + std::floor((x - 10) / static_cast<double>(h.xScale)));
    i = std::max(i, range.start);
    // The drawing truncates each position; settle on its own rounding.
    while (h.x(i + 1) <= x) ++i;
    while (i > range.start && h.x(i) > x) --i;
    if (i >= range.end) {
        // Right of the trace's end there is nothing, except in the column of
        // its last sample.
        if (h.x(range.end - 1) != x) return std::nullopt;
        i = range.end - 1;
    }
    return i;
}

bool navigationWheel(const NavigationContext& c, WheelState& wheel, int x, int y, int angleDelta, bool pan) {
    if (!hasNavigableSamples(c) || c.drag.dragActive || !insidePlot(c.geometry, x, y) || angleDelta == 0) return false;
    // A turn the other way starts afresh rather than cancelling a half notch.
    if ((wheel.pendingDelta < 0) != (angleDelta < 0)) wheel.pendingDelta = 0;
    wheel.pendingDelta += angleDelta;
    const int notches = wheel.pendingDelta / kWheelNotch;
    if (notches == 0) return false;
    wheel.pendingDelta -= notches * kWheelNotch;

    const GraphView before = c.view;
    if (pan) {
        const int32_t span = c.view.windowEnd - c.view.windowStart;
        const int64_t step = std::max(span / kWheelPanDivisor, 1);
        panWindowBy(c, -notches * step);
    } else {
        zoomWindowAt(c, x, notches);
    }
    return c.view.windowStart != before.windowStart || c.view.windowEnd != before.windowEnd;
}

bool navigationDoubleClick(const NavigationContext& c, int x, int y) {
    if (!hasNavigableSamples(c) || !insidePlot(c.geometry, x, y) || onLegend(c, x, y)) return false;
    const int32_t whole = c.record.sampleCount - 1;
    const VisibleRange r = visibleRange(c.view.windowStart, c.view.windowEnd, c.record.sampleCount);
    if (r.start != 0 || r.end != whole) {
        c.view.windowStart = 0;
        c.view.windowEnd = whole;
        return true;
    }
    const int32_t i = sampleUnderPointer(c.view, c.geometry, c.record, x).value_or(r.start);
    const int32_t natural = c.geometry.samplesPerWidth;
    placeWindow(c, i - natural / 2, natural);
    return true;
}

}  // namespace vx31
