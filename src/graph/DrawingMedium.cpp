// SPDX-License-Identifier: Apache-2.0
#include "graph/DrawingMedium.h"

#include "graph/DrawingResources.h"

namespace vx31 {

// Sets only what the defaults leave unsuited to the screen; the mapping stays the identity, so the
// traces skip coordinate conversion.
DrawingMedium screenMedium(const GraphGeometry& g) {
    const int L = g.legendUnit, T = g.textUnit;
    DrawingMedium m;
    // The outermost pixel ring stays black, like the graph control's frame.
    m.background = Box{1, 1, g.graphWidth - 1, g.graphHeight - 1};
    m.plot = {g.plotLeft(), g.plotTop, g.plotRight(), g.plotBottom()};
    m.line = T;
    m.labelFont = labelFont();
    m.dateLineX = 5 * L;
    m.legend = {.labels = {u"[  OXHb]", u"[  DXHb]", u"[  TOHb]", u"[  rSO2]"},
                .left = 5 * L,
                .y = 5,
                .step = 4 * L + L / 2,
                .font = legendFont(L)};
    m.indexLabelInset.fill(49.6);
    // A label reaches 4T + 4 past its tick: with T = 16, the last labelled tick, plotWidth - 67,
    // ends at plotWidth + 1, inside plotRight.
    m.timeLabelLimit = g.plotWidth - 4 * T - 2;
    m.timeLabelRows = {g.plotTop + 4, g.plotTop + T + 6};
    m.restartRowHeight = T + 2;
    return m;
}

}  // namespace vx31
