// SPDX-License-Identifier: Apache-2.0
#include "graph/MarkerColumns.h"

#include <algorithm>

#include "graph/GraphPlan.h"
#include "graph/GraphScale.h"
#include "graph/MarkerPlacement.h"
#include "graph/PointerNavigation.h"

namespace vx31 {

std::vector<MarkerColumns> markerColumnsNear(const MeasurementRecord& r, const GraphView& v, const GraphGeometry& g,
                                             const std::vector<Marker>& markers, int x, int reach) {
    std::vector<MarkerColumns> out;
    const auto at = sampleUnderPointer(v, g, r, x);
    if (markers.empty() || !at) return out;
    const VisibleRange range = visibleRange(v.windowStart, v.windowEnd, r.sampleCount);
    const HorizontalScale h(range, pixelsPerSample(g), g.samplesPerWidth);
    // Placed over the samples up to the last column within reach: a sample
    // at `limit` or later lies beyond it.
    int32_t limit = *at + 1;
    while (limit < r.sampleCount && h.x(limit) <= x + reach) ++limit;
    limit = std::min(limit, usableSampleCount(r));  // placeMarkers' answer for a time no sample reaches
    for (const MarkerSpan& s : placeMarkers(r, markers, limit)) {
        if (s.first >= limit) continue;
        const bool interval = markers[s.marker].durationHalfSeconds > 0;
        const int from = h.x(s.first);
        const int to = !interval ? from : s.end < limit ? h.x(s.end) : kBeyondColumn;
        out.push_back({s.marker, from, to});
    }
    return out;
}

}  // namespace vx31
