// SPDX-License-Identifier: Apache-2.0
#pragma once
// Pixel geometry of the graph area and of the plot inside it, derived once
// from the screen. Every division truncates toward zero, so the picture is
// the same on every machine with the same screen size.

#include "graph/ScreenMetrics.h"

namespace vx31 {

// Units every horizontal and most vertical sizes of the window follow.
struct LayoutUnits {
    int controlUnit = 0;  // u: control font height, base of the control geometry
    int titleHeight = 0;  // t: title font height, top margin of the graph
    int gap = 0;          // d: vertical gap between control rows
    int legendUnit = 0;   // L: legend font height
    int textUnit = 0;     // T: label row height
};

LayoutUnits computeLayoutUnits(const ScreenMetrics& screen);

struct GraphGeometry {
    int screenWidth = 0;
    // The graph control in dialog client coordinates.
    int graphLeft = 10;
    int graphTop = 0;
    int graphWidth = 0;
    int graphHeight = 0;
    // The plot inside the graph area (graph coordinates). Its left edge is
    // always 10 and its right edge plotWidth + 10.
    int plotTop = 0;
    int plotWidth = 0;
    int plotHeight = 0;
    // Samples one plot width shows at the natural scale.
    int samplesPerWidth = 0;
    int legendUnit = 0;
    int textUnit = 0;

    int plotLeft() const { return 10; }
    int plotRight() const { return plotWidth + 10; }
    int plotBottom() const { return plotTop + plotHeight; }
};

GraphGeometry computeGraphGeometry(const ScreenMetrics& screen);

}  // namespace vx31
