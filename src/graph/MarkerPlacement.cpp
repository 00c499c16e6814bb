#include "graph/MarkerPlacement.h"

#include <algorithm>

#include "analysis/Statistics.h"
#include "graph/GraphPlan.h"
#include "graph/TimeWalk.h"

namespace vx31 {

std::vector<MarkerSpan> placeMarkers(const MeasurementRecord& r, const std::vector<Marker>& markers, int32_t limit) {
    const int32_t n = std::clamp(limit, 0, usableSampleCount(r));
    std::vector<MarkerSpan> out(markers.size());
    // Every onset and interval end is one question to the walk, answered in
    // time order.
    struct Query {
        int64_t at;
        int32_t* sample;
    };
    std::vector<Query> queries;
    queries.reserve(2 * markers.size());
    for (size_t k = 0; k < markers.size(); ++k) {
        out[k] = {k, n, n};
        const Marker& m = markers[k];
        queries.push_back({m.onsetHalfSeconds, &out[k].first});
        if (m.durationHalfSeconds > 0) queries.push_back({m.onsetHalfSeconds + m.durationHalfSeconds, &out[k].end});
    }
    std::stable_sort(queries.begin(), queries.end(), [](const Query& a, const Query& b) { return a.at < b.at; });

    if (n > 0) {
        const int32_t* times = r.sampleTime.data();
        const int64_t start = measurementStartHalfSeconds(r);
        // The segment a .. b - 1 runs on from the elapsed time `elapsed` of a.
        int32_t a = 0;
        int64_t elapsed = 0;
        size_t q = 0;
        while (q < queries.size()) {
            int32_t b = nextAnchor(r, a + 1, n);
            while (b < n && times[b] < 0) b = nextAnchor(r, b + 1, n);  // only a time of day is an anchor
            const int64_t last = elapsed + (b - 1 - a);
            for (; q < queries.size() && queries[q].at <= last; ++q)
                *queries[q].sample = a + static_cast<int32_t>(std::max<int64_t>(0, queries[q].at - elapsed));
            if (b >= n) break;
            elapsed = anchorOfDay(start + last, times[b]) - start;
            a = b;
        }
    }
    for (MarkerSpan& s : out)
        if (markers[s.marker].durationHalfSeconds <= 0) s.end = s.first;
    return out;
}

}  // namespace vx31
