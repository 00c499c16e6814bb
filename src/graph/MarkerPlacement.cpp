// SPDX-License-Identifier: Apache-2.0
#include "graph/MarkerPlacement.h"

#include <algorithm>

#include "analysis/RecordingClock.h"
#include "graph/GraphPlan.h"

namespace vx31 {

std::vector<MarkerSpan> placeMarkers(const MeasurementRecord& r, const std::vector<Marker>& markers, int32_t limit) {
    const int32_t n = std::clamp(limit, 0, usableSampleCount(r));
    std::vector<MarkerSpan> out;
    if (n == 0 || markers.empty()) return out;
    // The clock of the samples before the limit: the drawing reads the
    // times only up to its window's end.
    const RecordingClock clock(r, n);
    out.reserve(markers.size());
    for (size_t k = 0; k < markers.size(); ++k) {
        const Marker& m = markers[k];
        if (m.durationHalfSeconds <= 0) {
            for (int32_t i : clock.samplesAt(m.onsetHalfSeconds)) out.push_back({k, i, i});
            continue;
        }
        for (const SampleInterval& run :
             clock.samplesIn(m.onsetHalfSeconds, m.onsetHalfSeconds + m.durationHalfSeconds).runs)
            out.push_back({k, run.start, run.end});
    }
    return out;
}

}  // namespace vx31
