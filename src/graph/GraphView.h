// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the plot shows: the visible stretch of samples, the vertical pan and
// the channel switches. One instance lives for the whole run of the viewer;
// a drawing reads it and returns what it drew (graph/DrawnFrame.h).

#include <array>
#include <cstdint>

#include "data/Smoothing.h"

namespace vx31 {

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    // Right and bottom edges excluded.
    bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    friend bool operator==(const Box&, const Box&) = default;
};

struct GraphView {
    int32_t windowStart = 0;     // sample drawn at the plot's left edge
    int32_t windowEnd = 0;       // end bound; the traces stop before min(windowEnd, sampleCount - 1)
    int32_t verticalOffset = 0;  // pixels the value scales are shifted down (only its clamped value is drawn)
    int32_t showOxHb = 0;
    int32_t showDxHb = 0;
    int32_t showToHb = 1;
    int32_t showRso2 = 1;
};

// One entry of the zoom box.
struct ZoomLevel {
    float factor = 1.0f;  // vertical magnification
    int steps = 0;        // plot heights the scales can be panned by
};

constexpr int kZoomLevels = 5;
constexpr int kDefaultZoomSelection = 1;
constexpr int kAverageLevels = Smoothing::kMax;  // the box offers every N

// Zoom box selection 0..4 -> 1/2, 1, 2, 4, 8; out-of-range selections fall
// back to 1.
ZoomLevel zoomLevel(int selection);

// The two selection boxes as every drawing reads them.
struct ViewSelection {
    int zoomSelection = kDefaultZoomSelection;  // 0..4
    int averageSelection = 0;                   // 0..29; averageLength = selection + 1

    ZoomLevel zoom() const { return zoomLevel(zoomSelection); }
    int averageLength() const { return averageSelection + 1; }
    Smoothing smoothing() const { return Smoothing::clamped(averageLength()); }
};

}  // namespace vx31
