// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the user's markers fall on a record's samples. A marker's onset is
// elapsed time on the statistics' clock (analysis/RecordingClock.h), so its
// samples are the ones the clock gives: an interval's, every sample whose
// elapsed time lies in it, which after a restart that set the clock back
// can be two runs of samples and so two bands; a point's, the sample it
// stands on in every stretch of the clock that passes it. The drawing asks
// only up to its window's end.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/MeasurementRecord.h"
#include "markers/Marker.h"

namespace vx31 {

struct MarkerSpan {
    size_t marker = 0;  // index into the markers given
    int32_t first = 0;  // the first sample of a run of the marker's samples
    int32_t end = 0;    // one past its last; `first` for a point
};

// The runs of samples of each marker, in the order given (a marker with
// none before `limit` has no span, one with two runs two), as the
// statistics count them, for the samples before `limit` (clamped to the
// samples present): a run cut there ends at `limit`.
std::vector<MarkerSpan> placeMarkers(const MeasurementRecord& r, const std::vector<Marker>& markers, int32_t limit);

}  // namespace vx31
