// SPDX-License-Identifier: Apache-2.0
#pragma once
// Markers brought in from elsewhere (an EDF+ file's annotations, another
// events file) joined to a measurement's own list.

#include <cstdint>
#include <vector>

#include "markers/Marker.h"

namespace vx31 {

// Whether the marker lies within a recording of `endHalfSeconds` (elapsed):
// its onset at 0 or later and its end at the recording's end or before.
bool withinRecording(const Marker& marker, int64_t endHalfSeconds);

struct MarkerMerge {
    std::vector<Marker> markers;  // the list with the new ones, sorted as saved
    int added = 0;
    int duplicates = 0;  // left out: a marker with the same onset, duration and label was there
};

// `incoming` joined to `existing`; a marker whose onset, duration and label
// equal one already listed (or one added before it) is left out, whatever
// its note and exclusion, so that importing the same file twice adds nothing.
MarkerMerge mergeMarkers(std::vector<Marker> existing, const std::vector<Marker>& incoming);

}  // namespace vx31
