// SPDX-License-Identifier: Apache-2.0
#include "usecases/MarkerPick.h"

#include <algorithm>
#include <cstdlib>

namespace vx31 {

// Finds the markers at a pointer column in one pass over their column runs. Each run gives a
// distance to its nearest line and, for an interval, whether its band holds x; either one puts the
// marker in the list, while the best line and the best band are tracked apart. A line in reach
// beats any band. The second overload works out the columns near x and hands them to the first.
MarkersUnderPointer markersUnderPointer(const std::vector<Marker>& markers, const std::vector<MarkerColumns>& columns,
                                        int x) {
    MarkersUnderPointer out;
    std::optional<size_t> line, band;
    // Starts one past the reach, at 5, so a run that counts only through its band never becomes
    // the nearest line.
    int lineDistance = kMarkerPickPixels + 1;
    int64_t bandLength = 0;
    std::vector<MarkerColumns> sorted = columns;
    // Brings the runs of one marker together, which the comparison with the last entry below
    // relies on.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const MarkerColumns& a, const MarkerColumns& b) { return a.marker < b.marker; });
    for (const MarkerColumns& c : sorted) {
        const Marker& m = markers[c.marker];
        int d = std::abs(x - c.from);
        const bool interval = m.durationHalfSeconds > 0;
        if (interval && c.to != kBeyondColumn) d = std::min(d, std::abs(x - c.to));
        const bool inBand = interval && x >= c.from && x <= c.to;
        if (d > kMarkerPickPixels && !inBand) continue;
        // An interval split by a restart that set the clock back has two
        // runs of columns: it is named once.
        if (out.under.empty() || out.under.back() != c.marker) out.under.push_back(c.marker);
        // Strictly less, so of two lines equally near the earlier marker in the list is picked.
        if (d < lineDistance) {
            line = c.marker;
            lineDistance = d;
        }
        if (inBand && (!band || m.durationHalfSeconds < bandLength)) {
            band = c.marker;
            bandLength = m.durationHalfSeconds;
        }
    }
    out.picked = line ? line : band;
    return out;
}

MarkersUnderPointer markersUnderPointer(const MeasurementRecord& r, const GraphView& v, const GraphGeometry& g,
                                        const std::vector<Marker>& markers, int x) {
    return markersUnderPointer(markers, markerColumnsNear(r, v, g, markers, x, kMarkerPickPixels), x);
}

}  // namespace vx31
