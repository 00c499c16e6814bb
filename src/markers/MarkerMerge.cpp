#include "markers/MarkerMerge.h"

#include <algorithm>

#include "markers/MarkerStore.h"

namespace vx31 {

bool withinRecording(const Marker& m, int64_t endHalfSeconds) {
    return m.onsetHalfSeconds >= 0 && m.durationHalfSeconds >= 0 &&
           m.onsetHalfSeconds <= endHalfSeconds - m.durationHalfSeconds;
}

MarkerMerge mergeMarkers(std::vector<Marker> existing, const std::vector<Marker>& incoming) {
    MarkerMerge merge;
    merge.markers = std::move(existing);
    for (const Marker& m : incoming) {
        const bool listed = std::any_of(merge.markers.begin(), merge.markers.end(), [&](const Marker& o) {
            return o.onsetHalfSeconds == m.onsetHalfSeconds && o.durationHalfSeconds == m.durationHalfSeconds &&
                   o.label == m.label;
        });
        if (listed) {
            ++merge.duplicates;
            continue;
        }
        merge.markers.push_back(m);
        ++merge.added;
    }
    sortMarkers(merge.markers);
    return merge;
}

}  // namespace vx31
