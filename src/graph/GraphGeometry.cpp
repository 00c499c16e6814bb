// SPDX-License-Identifier: Apache-2.0
#include "graph/GraphGeometry.h"

#include <algorithm>

namespace vx31 {

LayoutUnits computeLayoutUnits(const ScreenMetrics& screen) {
    const int w = screen.screenWidth;
    LayoutUnits u;
    // Wide screens get the smaller control font so the controls still fit
    // under a graph of useful height.
    const bool wide = 2 * w > 3 * screen.screenHeight;
    u.controlUnit = (wide ? 20 : 24) * w / 1280;
    u.titleHeight = 36 * w / 1280;
    u.gap = 10 * w / 1280;
    u.legendUnit = 24 * w / 1280;
    u.textUnit = 16 * w / 1280;
    return u;
}

GraphGeometry computeGraphGeometry(const ScreenMetrics& screen) {
    const LayoutUnits u = computeLayoutUnits(screen);
    const int w = screen.screenWidth;
    GraphGeometry g;
    g.screenWidth = w;
    g.graphLeft = 10;
    g.graphTop = u.titleHeight + 20;
    g.graphWidth = w - 30;
    g.graphHeight = screen.screenHeight - 20 * w / 1280 - 40 * w / 1280 - 10 * u.controlUnit;
    g.legendUnit = u.legendUnit;
    g.textUnit = u.textUnit;
    g.plotTop = 24 * w / 1280 + 31;
    g.plotWidth = g.graphWidth - 20;
    g.plotHeight = g.graphHeight - g.plotTop - 20;
    g.samplesPerWidth = std::min(900, g.plotWidth);
    return g;
}

}  // namespace vx31
