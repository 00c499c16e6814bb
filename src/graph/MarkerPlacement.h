#pragma once
// Where the user's markers fall on a record's samples. A marker's onset is
// elapsed time on the statistics' clock, which keeps counting over restarts
// and midnights, so its sample is found by walking that clock from sample 0
// over the anchors alone: between two anchors every sample adds half a
// second. The walk reads the times once up to where it is asked to stop
// (the drawing stops at its window's end), a block at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/MeasurementRecord.h"
#include "markers/Marker.h"

namespace vx31 {

struct MarkerSpan {
    size_t marker = 0;  // index into the markers given
    int32_t first = 0;  // the first sample at or after the onset
    int32_t end = 0;    // the first sample at or after onset + duration; `first` for a point
};

// The samples of each marker, in the order given, as the statistics find
// them (samplesBetween over elapsedOfSamples), for the samples before
// `limit`: a time that no sample before it reaches gives `limit` (clamped
// to the samples present).
std::vector<MarkerSpan> placeMarkers(const MeasurementRecord& r, const std::vector<Marker>& markers, int32_t limit);

}  // namespace vx31
