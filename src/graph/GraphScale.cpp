// SPDX-License-Identifier: Apache-2.0
#include "graph/GraphScale.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/Text.h"

namespace vx31 {

ZoomLevel zoomLevel(int selection) {
    static constexpr ZoomLevel kTable[kZoomLevels] = {{0.5f, 0}, {1.0f, 0}, {2.0f, 1}, {4.0f, 3}, {8.0f, 7}};
    // Replacing the index before the lookup keeps the table access in bounds.
    if (selection < 0 || selection >= kZoomLevels) selection = kDefaultZoomSelection;
    return kTable[selection];
}

// The result is always positive: a plot without width or without samples falls back to one pixel
// per sample, so no scale of 0 reaches the horizontal mapping.
float pixelsPerSample(const GraphGeometry& g) {
    if (g.samplesPerWidth <= 0) return 1.0f;
    const float q = static_cast<float>(g.plotWidth) / static_cast<float>(g.samplesPerWidth);
    return q > 0.0f ? q : 1.0f;
}

int effectiveVerticalOffset(int32_t stored, int plotHeight, int zoomSteps) {
    // With 0 steps the maximum is 0, so no pan is possible; a plot height of 400 with 3 steps
    // allows up to 1200 pixels.
    const int maximum = std::max(0, plotHeight) * zoomSteps;
    return stored < 0 ? 0 : std::min<int>(stored, maximum);
}

int settleVerticalOffset(int32_t& stored, int plotHeight, int zoomSteps) {
    const int v = effectiveVerticalOffset(stored, plotHeight, zoomSteps);
    // Only a zero result overwrites the stored pan. A stored 900 at height 400 draws as 400 with 1
    // step and as 900 again with 3, but a zoom level with 0 steps clears it for good.
    if (v == 0) stored = 0;
    return v;
}

VisibleRange visibleRange(int32_t windowStart, int32_t windowEnd, int32_t sampleCount) {
    VisibleRange r;
    r.start = windowStart;
    const auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    // Widened to 64 bits so that subtracting 1 cannot overflow. A window of 100 to 600 over 500
    // samples ends at 499 with span 399; an empty record gives end -1.
    r.end = clamp32(std::min<int64_t>(windowEnd, int64_t{sampleCount} - 1));
    // A window that ends far before it starts (a view beyond the samples, a
    // record emptied under it) must not overflow: a span below 1 only means
    // that no trace is visible.
    r.span = clamp32(int64_t{r.end} - r.start);
    return r;
}

void resetWindowAfterLoad(GraphView& view, int32_t durationHalfSeconds, int samplesPerWidth) {
    if (durationHalfSeconds <= 0) return;
    view.windowStart = 0;
    // Half seconds serve directly as sample indices, because there are two samples a second.
    view.windowEnd = std::min<int32_t>(samplesPerWidth, durationHalfSeconds);
}

// A span of 1200 samples in a plot made for 600 halves the natural scale, so the last sample still
// lands at the right edge.
HorizontalScale::HorizontalScale(const VisibleRange& r, float pps, int samplesPerWidth) : start(r.start) {
    // Squeezed only by a positive width: a plot without room keeps the
    // natural scale rather than a scale of 0 or infinity.
    xScale = samplesPerWidth > 0 && r.span > samplesPerWidth
                 ? pps * (static_cast<float>(samplesPerWidth) / static_cast<float>(r.span))
                 : pps;
}

// A positive offset moves the baseline below the plot bottom, bringing higher values into sight.
// At height 400 and factor 2 the scales are 8 pixels per percent and 800 per index unit, so 50 %
// and 0.5 share the same row.
VerticalScale::VerticalScale(const GraphGeometry& g, float zoomFactor, int effectiveOffset)
    : baseline(g.plotTop + g.plotHeight + effectiveOffset), plotTop(g.plotTop), plotHeight(g.plotHeight) {
    percentScale = static_cast<float>(g.plotHeight) * zoomFactor / 100.0f;
    indexScale = static_cast<float>(g.plotHeight) * zoomFactor;
}

// Lines are a fifth of a plot height apart, so this covers 2 x (zoomSteps + 1) plot heights. The
// largest offset needs only zoomSteps + 1 of them to reach the plot top.
int valueLineCount(int zoomSteps) { return 10 * zoomSteps + 10; }

int gridLineY(int baseline, int plotHeight, int k) {
    const float d = static_cast<float>(k * plotHeight) * 0.2f + 0.5f;
    return baseline - static_cast<int>(d);
}

bool gridLineVisible(int y, int plotTop, int plotHeight) { return plotTop < y && y < plotTop + plotHeight; }

int labelRowY(int baseline, int plotHeight, int k) { return baseline - k * plotHeight / 5; }

// The extra 16 pixels keep labels out of the strip just below the plot's top edge.
bool labelRowVisible(int yk, int plotTop, int plotHeight) { return plotTop + 16 < yk && yk < plotTop + plotHeight; }

namespace {

std::u16string formatValue(const char* format, float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, static_cast<double>(value));
    return fromUtf8(buf);
}

}  // namespace

std::u16string formatPercentValue(float value, float zoomFactor) {
    // The value distance between neighbouring lines picks the decimals, so finer zoom shows more
    // digits. The largest table factor, 8, gives 2.5 and still one decimal.
    const float t = 20.0f / zoomFactor;
    const char* format = t >= 1.0f ? "%2.1f" : t >= 0.1f ? "%2.2f" : t >= 0.01f ? "%2.3f" : "%2.4f";
    return formatValue(format, value);
}

std::u16string formatIndexValue(float value, float zoomFactor) {
    // Half the distance between index lines decides here; factor 8 gives 0.0125, so every level of
    // the zoom table prints three decimals.
    const float t = 0.1f / zoomFactor;
    const char* format = t >= 0.01f ? "%2.3f" : t >= 0.001f ? "%2.4f" : t >= 0.0001f ? "%2.5f" : "%2.6f";
    return formatValue(format, value);
}

std::u16string percentLabel(int k, float zoomFactor) {
    float value = 20.0f * static_cast<float>(k) / zoomFactor;
    if (std::fabs(value) < 0.00001f) value = 0.0f;
    if (value < 0.0f || value > 100.0f) return {};
    return formatPercentValue(value, zoomFactor);
}

std::u16string indexLabel(int k, float zoomFactor) {
    float value = 0.2f * static_cast<float>(k) / zoomFactor;
    if (std::fabs(value) < 0.00001f) value = 0.0f;
    if (value < 0.0f || value > 1.0f) return {};
    return formatIndexValue(value, zoomFactor);
}

std::vector<ValueLine> valueLines(const GraphGeometry& g, const ZoomLevel& zoom, int baseline) {
    std::vector<ValueLine> lines;
    const int count = valueLineCount(zoom.steps);
    lines.reserve(static_cast<size_t>(count) + 1);
    // Every line is kept, even one outside the plot, so a line's position in the vector equals its
    // k. Labels stay empty when their row is not visible.
    for (int k = 0; k <= count; ++k) {
        ValueLine l;
        l.k = k;
        l.y = gridLineY(baseline, g.plotHeight, k);
        l.gridVisible = gridLineVisible(l.y, g.plotTop, g.plotHeight);
        l.labelY = labelRowY(baseline, g.plotHeight, k);
        if (labelRowVisible(l.labelY, g.plotTop, g.plotHeight)) {
            l.percent = percentLabel(k, zoom.factor);
            l.index = indexLabel(k, zoom.factor);
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

int timeTickStepFor(int f) {
    // The four upper limits are exclusive and the lower ones inclusive: 900 still yields 600, 901
    // yields 900, and 600 yields 600.
    if (f > 5400) return 5400;
    if (f > 3600) return 3600;
    if (f > 1800) return 1800;
    if (f > 900) return 900;
    if (f >= 600) return 600;
    if (f >= 300) return 300;
    if (f >= 120) return 120;
    if (f >= 60) return 60;
    if (f >= 30) return 30;
    if (f >= 15) return 15;
    if (f >= 10) return 10;
    return 5;
}

int legibleTimeTickStep(int step, float xScale, int labelWidth, int longLabelWidth) {
    // Pixels between ticks `seconds` apart: two samples a second.
    auto apart = [xScale](int seconds) { return 2.0 * seconds * static_cast<double>(xScale); };
    // Steps below 5400 pass through however crowded they are. At 0.001 pixels per sample, 5400
    // seconds span 10.8 pixels; with widths of 50 and 60 the search ends at 43200, which spans
    // 86.4.
    if (step < 5400 || apart(step) >= labelWidth) return step;
    static constexpr int kHours[] = {7200, 10800, 14400, 21600, 28800, 43200, 86400};
    for (const int s : kHours)
        if (apart(s) >= longLabelWidth) return s;
    // Even a day may be too narrow here, but there is no longer step to offer.
    return 86400;
}

int timeTickStep(const VisibleRange& r, int samplesPerWidth) {
    int halfSpan = 0;
    // Halving turns samples into seconds, and the later division by 5 aims at about five
    // intervals: 1200 samples are 600 seconds, giving a step of 120. A window ending before one
    // plot width is measured as a full width, and an empty one gets the smallest step, 5.
    if (r.end >= samplesPerWidth)
        halfSpan = r.span / 2;
    else if (r.end > r.start)
        halfSpan = samplesPerWidth / 2;
    return timeTickStepFor(halfSpan / 5);
}

std::u16string formatClock(uint32_t t) {
    char buf[40];
    // The hours are a minimum of two digits and never wrap at a day: 90000 seconds print as
    // 25:00:00.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(t / 3600), static_cast<int>(t % 3600 / 60),
                  static_cast<int>(t % 60));
    return fromUtf8(buf);
}

const SampleArray<float>& channelValues(const MeasurementRecord& r, Channel c, Smoothing smoothing) {
    const bool raw = !smoothing.smoothed();
    switch (c) {
        case Channel::OxHb:
            return raw ? r.rawOxHb : r.smoothOxHb;
        case Channel::DxHb:
            return raw ? r.rawDxHb : r.smoothDxHb;
        case Channel::ToHb:
            return raw ? r.rawToHb : r.smoothToHb;
        case Channel::Rso2:
            // Leaves the switch for the return below it, so every path yields an array.
            break;
    }
    return raw ? r.rawRso2 : r.smoothRso2;
}

// The index must lie inside the arrays; a negative one would turn into a huge unsigned value. NaN
// fails each comparison and therefore counts as missing.
bool DataTests::has(const MeasurementRecord& r, Channel c, Smoothing smoothing, int32_t i, bool first) const {
    const auto idx = static_cast<size_t>(i);
    if (c == Channel::Rso2) return r.rawRso2[idx] > rso2Above;
    const float v = channelValues(r, c, smoothing)[idx];
    // A smoothed oxHb of exactly 0 is missing at the window's first sample but counts as data at
    // later ones.
    if (strictFirstSmoothedOxHb && c == Channel::OxHb && first && smoothing.smoothed()) return v > 0.0f;
    return v >= 0.0f;
}

bool channelHasData(const MeasurementRecord& r, Channel c, Smoothing smoothing, int32_t i, bool first) {
    return kScreenDataTests.has(r, c, smoothing, i, first);
}

// Returns a reference into the view, so callers can flip the switch as well as read it; the
// reference lives only as long as the view.
int32_t& channelSwitch(GraphView& v, Channel c) {
    switch (c) {
        case Channel::OxHb:
            return v.showOxHb;
        case Channel::DxHb:
            return v.showDxHb;
        case Channel::ToHb:
            return v.showToHb;
        case Channel::Rso2:
            break;
    }
    return v.showRso2;
}

// The cast only lets a constant view share the lookup above; nothing is written through it. Zero
// and negative switches both mean hidden.
bool channelShown(const GraphView& v, Channel c) { return channelSwitch(const_cast<GraphView&>(v), c) > 0; }

}  // namespace vx31
