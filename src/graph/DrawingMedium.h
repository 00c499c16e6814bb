// SPDX-License-Identifier: Apache-2.0
#pragma once
// What sets one medium of the graph drawing apart from the other: the
// screen's back buffer and the printed page run the same drawing plan
// (graph/GraphPlan.h), computed in screen pixels by the scaling rules, and
// differ only through this value. It maps screen pixels onto the medium and
// carries the medium's sizes, pens, fonts, data tests, restart-row policy
// and label offsets.

#include <array>
#include <optional>

#include "graph/GraphGeometry.h"
#include "graph/GraphScale.h"
#include "graph/GraphView.h"
#include "graph/TimeWalk.h"
#include "platform/DrawingSurface.h"

namespace vx31 {

// A screen point of the graph area on the medium: trunc(x·f + offset). The
// screen maps onto itself (f 1, no offset).
struct MediumMapping {
    double f = 1.0;
    int offsetX = 0, offsetY = 0;
    // Where a sample's column lies: at the screen's x(i) (the screen), or
    // at the medium's own step from the plot's left edge, trunc(k·xScale·f +
    // plotLeft) (the page), rather than at the mapped screen x.
    bool ownSampleStep = false;

    bool identity() const { return f == 1.0 && offsetX == 0 && offsetY == 0; }
    int x(int sx) const { return static_cast<int>(sx * f + offsetX); }
    int y(int sy) const { return static_cast<int>(sy * f + offsetY); }
};

// The channel legend above the plot.
struct LegendStyle {
    std::array<const char16_t*, 4> labels{};  // in legend order
    int left = 0;                             // x of the first entry
    int y = 0;
    int step = 0;             // from one entry to the next
    bool listsHidden = true;  // a hidden channel keeps its entry, or takes no room
    bool switches = true;     // the switch squares covering each label's two spaces
    FontSpec font;
};

// Lengths are in the medium's pixels unless they say screen pixels.
struct DrawingMedium {
    MediumMapping map;
    std::optional<Box> background;  // filled white before anything is drawn
    Box plot;                       // the plot's edges (right and bottom are the frame's lines)
    int thin = 1;                   // grid, frame and marker pens; the second marker and frame line lie this far out
    int thick = 2;                  // trace pens; rSO2 title inset; restart label lift
    int gap = 4;                    // value and time labels from their line
    int line = 0;                   // text line: the file name line below the plot
    FontSpec labelFont;

    // Header.
    int titleRise = 18;        // titles and date line above the plot
    int indexTitleInset = 63;  // "[Index]" left of the plot's right edge
    int dateLineX = 0;
    bool dateLineNeedsSamples = true;
    LegendStyle legend;

    // Value labels: above their row by valueLabelRise; the index labels left
    // of the plot's right edge by an inset chosen by their decimals (3 .. 6).
    int valueLabelRise = 17;
    std::array<double, 4> indexLabelInset{};

    // Restart markers stand at the anchors after the window's first sample,
    // up to the window's end; the screen also marks the last sample.
    bool marksLastSample = true;

    // Time labels: drawn left of timeLabelLimit (screen pixels); a crowded
    // label drops from the first row to the second.
    int timeLabelLimit = 0;
    std::array<int, 2> timeLabelRows{};

    DataTests dataTests;

    // Restart labels stack upward from the plot's bottom, lifted by thick.
    int restartRowHeight = 0;
    RestartRowPolicy restartRows;
    bool restartLabelAtWindowEnd = true;  // the clamped end's own anchor gets a label
};

// The screen: the graph's back buffer, graphWidth x graphHeight.
DrawingMedium screenMedium(const GraphGeometry& g);

}  // namespace vx31
