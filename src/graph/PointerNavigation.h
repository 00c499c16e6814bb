// SPDX-License-Identifier: Apache-2.0
#pragma once
// Navigation on the inputs the drag leaves free: the wheel zooms the time
// window around the pointer (Shift+wheel pans it), a double-click in the
// plot shows the whole measurement and a second one the natural window
// again. A 24-hour measurement is 170,000 samples, which dragging alone
// crosses in hundreds of drags. Everything goes through the view state and
// the pan clamp the drawing applies to a drag, so the drawing treats the result like any
// other window. The samples bound the window, not the header's duration,
// which wraps at 24 hours.

#include <cstdint>
#include <optional>

#include "graph/Navigation.h"

namespace vx31 {

// One wheel notch in Qt's and Win32's angle units (1/8 degree).
constexpr int kWheelNotch = 120;
// Each notch lengthens or shortens the window by this factor.
constexpr double kWheelZoomFactor = 1.25;
// Shift+wheel pans by this fraction of the window per notch.
constexpr int kWheelPanDivisor = 10;

// Angle deltas of high-resolution wheels, kept until they add up to a notch.
struct WheelState {
    int32_t pendingDelta = 0;
};

// The sample drawn at graph x in the current window (the last one whose x
// is at or left of it), or nullopt when x shows no sample of the trace.
std::optional<int32_t> sampleUnderPointer(const GraphView& v, const GraphGeometry& g, const MeasurementRecord& r,
                                          int x);

// The moves the wheel, the double-click and the keys share, each through
// the drawing's pan clamp (panWindowInSamples).
// Whether the record has a window to move at all.
bool hasNavigableSamples(const NavigationContext& c);
// Zooms by `notches` wheel steps (positive: in, the window shorter by
// kWheelZoomFactor each) keeping the sample at graph x where it is, between
// samplesPerWidth and the whole measurement.
void zoomWindowAt(const NavigationContext& c, int x, int notches);
// Moves the window by `samples` (positive: later), keeping its length.
void panWindowBy(const NavigationContext& c, int64_t samples);

// A wheel turn of `angleDelta` (negative: back, towards the user) at (x, y)
// in graph coordinates. Back lengthens the window, forward shortens it,
// keeping the sample under the pointer at x, between samplesPerWidth and the
// whole measurement; with `pan` the window moves by a tenth of itself
// instead (back: later). Ignored outside the plot, without a measurement and
// during a drag. Returns true when the graph must be redrawn.
bool navigationWheel(const NavigationContext& c, WheelState& wheel, int x, int y, int angleDelta, bool pan);

// A double-click at (x, y): inside the plot (not on a legend entry) the
// window becomes the whole measurement; when it already is, the natural
// window (samplesPerWidth samples) centred on the clicked sample. Returns
// true when the graph must be redrawn.
bool navigationDoubleClick(const NavigationContext& c, int x, int y);

}  // namespace vx31
