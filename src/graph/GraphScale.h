// SPDX-License-Identifier: Apache-2.0
#pragma once
// The scaling rules that turn the view state into pixels and labels. Pure
// functions of the view, the record and the geometry: the screen drawing and
// the printed page evaluate them afresh each time, the page mapping the
// resulting screen pixels onto paper.

#include <cstdint>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/DrawingResources.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"

namespace vx31 {

// Screen pixels per sample at the natural scale.
float pixelsPerSample(const GraphGeometry& g);

// The vertical offset a drawing uses: the stored one clamped to 0 ..
// plotHeight x zoomSteps.
int effectiveVerticalOffset(int32_t storedOffset, int plotHeight, int zoomSteps);
// The same, settling the stored value on the way: it is reset to 0 when it
// is negative or when the result is 0; a stored value above the maximum
// stays stored, so zooming out and back in returns to the same pan.
int settleVerticalOffset(int32_t& storedOffset, int plotHeight, int zoomSteps);

struct VisibleRange {
    int32_t start = 0;
    int32_t end = 0;  // clamped: min(windowEnd, sampleCount - 1), the exclusive end of the traces
    int32_t span = 0;
};

VisibleRange visibleRange(int32_t windowStart, int32_t windowEnd, int32_t sampleCount);

// After a measurement is read: the window goes back to the start and shows
// one plot width (or the whole measurement when it is shorter). A record
// without duration leaves the window as it was.
void resetWindowAfterLoad(GraphView& view, int32_t durationHalfSeconds, int samplesPerWidth);

// Sample index -> pixel x. A window longer than samplesPerWidth is squeezed
// into the plot; a shorter one keeps the natural scale.
struct HorizontalScale {
    int32_t start = 0;
    float xScale = 1.0f;

    HorizontalScale() = default;
    HorizontalScale(const VisibleRange& r, float pixelsPerSample, int samplesPerWidth);
    int x(int32_t i) const { return static_cast<int>(static_cast<float>(i - start) * xScale + 10.0); }
};

enum class ValueScale { Percent, Index };

inline ValueScale valueScaleOf(Channel c) { return c == Channel::Rso2 ? ValueScale::Percent : ValueScale::Index; }

// Value -> pixel y for both scales, clamped to the inside of the plot.
struct VerticalScale {
    int baseline = 0;  // y of the value 0: plot bottom + effective offset
    int plotTop = 0;
    int plotHeight = 0;
    float percentScale = 0;
    float indexScale = 0;

    VerticalScale() = default;
    VerticalScale(const GraphGeometry& g, float zoomFactor, int effectiveOffset);
    // `firstRso2Point` lowers the upper clamp to the plot's top edge itself.
    int y(ValueScale s, float v, bool firstRso2Point = false) const {
        return clampRow(static_cast<float>(baseline) - (s == ValueScale::Percent ? percentScale : indexScale) * v,
                        firstRso2Point ? plotTop : plotTop + 1);
    }
    // The lowest row a value may land on: plot bottom - 1, or lo if that is lower.
    int plotBottomRow(int lo) const { return plotTop + plotHeight - 1 > lo ? plotTop + plotHeight - 1 : lo; }
    // trunc(f) clamped to [lo, plot bottom - 1]. Clamps before converting: a
    // damaged file may hold huge values or NaN, which must land on an edge
    // rather than overflow the conversion.
    int clampRow(float f, int lo) const {
        const int hi = plotBottomRow(lo);
        if (f >= static_cast<float>(lo)) return f < static_cast<float>(hi) ? static_cast<int>(f) : hi;
        return f < static_cast<float>(lo) ? lo : hi;  // NaN fails both tests: bottom
    }
};

// Number of value grid lines above the baseline (K): lines k = 0 .. K.
int valueLineCount(int zoomSteps);
// y of grid line k; drawn only when strictly inside the plot.
int gridLineY(int baseline, int plotHeight, int k);
bool gridLineVisible(int y, int plotTop, int plotHeight);
// y of the labels of line k; drawn only when gridLabelVisible.
int labelRowY(int baseline, int plotHeight, int k);
bool labelRowVisible(int yk, int plotTop, int plotHeight);

// The label of line k on each side; empty when the line is not labelled
// (negative, above 100 % or above index 1).
std::u16string percentLabel(int k, float zoomFactor);
std::u16string indexLabel(int k, float zoomFactor);
// A value in the number format of the labels of its scale at this zoom.
std::u16string formatPercentValue(float value, float zoomFactor);
std::u16string formatIndexValue(float value, float zoomFactor);

// A value grid line with the labels it carries.
struct ValueLine {
    int k = 0;
    int y = 0;  // grid line position
    bool gridVisible = false;
    int labelY = 0;          // label row position (yk)
    std::u16string percent;  // empty when not drawn
    std::u16string index;    // empty when not drawn
};
std::vector<ValueLine> valueLines(const GraphGeometry& g, const ZoomLevel& zoom, int baseline);

// Seconds between time ticks for the visible range.
int timeTickStep(const VisibleRange& r, int samplesPerWidth);
// The step for a given f = halfSpan div 5.
int timeTickStepFor(int f);

// The steps stop at 1:30:00, which crowds the labels of a long window seen
// whole (a week is some 110 labels) into a smear. When ticks `step` seconds
// apart would lie closer than `labelWidth` pixels at `xScale` pixels per
// sample, the first of 2, 3, 4, 6, 8, 12 and 24 hours that leaves
// `longLabelWidth` pixels (room for three-digit hours) is taken instead.
// Any window whose labels fit keeps its step.
int legibleTimeTickStep(int step, float xScale, int labelWidth, int longLabelWidth);

// "hh:mm:ss" with unwrapped hours.
std::u16string formatClock(uint32_t seconds);

// When a sample has data, as one medium judges it. rSO2 is judged on its
// raw value in both modes: smoothing must not paper over a sample the
// device marked as missing. The haemoglobin channels have data when the
// drawn value is not negative.
struct DataTests {
    float rso2Above = 0.01f;  // raw rSO2 must exceed this
    // The window's first sample of smoothed oxHb needs a value above 0.
    bool strictFirstSmoothedOxHb = true;
    // The haemoglobin traces start a run at every restart, with or without
    // data there (a missing value then lands on the bottom of the plot).
    bool anchorsRestartIndexRuns = false;

    // `first` marks the window's first sample.
    bool has(const MeasurementRecord& r, Channel c, Smoothing smoothing, int32_t i, bool first) const;
};

// The screen's tests.
inline constexpr DataTests kScreenDataTests{};

// Whether sample i of `channel` has data for the screen drawing; `first`
// marks the window's first sample.
bool channelHasData(const MeasurementRecord& r, Channel c, Smoothing smoothing, int32_t i, bool first);
// The array a channel is drawn from.
const SampleArray<float>& channelValues(const MeasurementRecord& r, Channel c, Smoothing smoothing);
bool channelShown(const GraphView& v, Channel c);
int32_t& channelSwitch(GraphView& v, Channel c);

}  // namespace vx31
