// SPDX-License-Identifier: Apache-2.0
#include "markers/MarkerMerge.h"

#include <functional>
#include <string>
#include <unordered_set>

#include "markers/MarkerStore.h"

namespace vx31 {

namespace {

// What makes two markers the same for a merge.
struct MergeKey {
    int64_t onset = 0;
    int64_t duration = 0;
    std::string label;
    bool operator==(const MergeKey&) const = default;
};

struct MergeKeyHash {
    size_t operator()(const MergeKey& k) const {
        size_t h = std::hash<std::string>()(k.label);
        h ^= std::hash<int64_t>()(k.onset) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<int64_t>()(k.duration) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};

MergeKey keyOf(const Marker& m) { return {m.onsetHalfSeconds, m.durationHalfSeconds, m.label}; }

}  // namespace

bool withinRecording(const Marker& m, int64_t endHalfSeconds) {
    return m.onsetHalfSeconds >= 0 && m.durationHalfSeconds >= 0 &&
           m.onsetHalfSeconds <= endHalfSeconds - m.durationHalfSeconds;
}

MarkerMerge mergeMarkers(std::vector<Marker> existing, const std::vector<Marker>& incoming) {
    MarkerMerge merge;
    merge.markers = std::move(existing);
    // A set of what is listed: a file of 100 000 markers merges in a
    // moment, where comparing each with the whole list took seconds.
    std::unordered_set<MergeKey, MergeKeyHash> listed;
    listed.reserve(merge.markers.size() + incoming.size());
    for (const Marker& m : merge.markers) listed.insert(keyOf(m));
    for (const Marker& m : incoming) {
        if (!listed.insert(keyOf(m)).second) {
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
