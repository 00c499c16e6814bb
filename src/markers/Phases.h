// SPDX-License-Identifier: Apache-2.0
#pragma once
// The recording split by its markers, for the statistics phase by phase:
// the stretches between consecutive point markers (from the start to the
// first, ..., from the last to the end), named by the marker that opens
// them ("start" for the first), and each interval marker that is not an
// artefact, named by its label. Excluded intervals are no phase: their
// samples are no data. A phase's samples are those whose elapsed time lies
// in it (RecordingClock::samplesIn), so the point phases hold every sample
// once, however the clock stepped back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Statistics.h"
#include "markers/Marker.h"

namespace vx31 {

struct Phase {
    std::string name;
    int64_t startHalfSeconds = 0;  // elapsed, included
    int64_t endHalfSeconds = 0;    // elapsed, excluded
    // The stretch before the first point marker, whose name "start" the
    // files and the tool keep while a window may word it in its language;
    // a marker labelled "start" is not it.
    bool opening = false;
};

// `endHalfSeconds`: the elapsed end of the recording (its latest time plus
// half a second); `beginHalfSeconds` its earliest time, below 0 when a
// restart set the clock before the first sample. Point phases come first in
// time order, then the interval markers in time order. Every point marker
// opens a phase, one of no length too (a marker at the same time as the
// next, or at the very end), so that no marker loses its row; only the
// "start" phase is left out when it is empty (a marker at the very start).
std::vector<Phase> phasesOf(std::vector<Marker> markers, int64_t endHalfSeconds, int64_t beginHalfSeconds = 0);

// The baseline `--baseline-marker` asks for: the 300 s before the first
// marker (by onset) labelled `label`, as elapsed half seconds [from, to);
// it starts at 0 when the marker lies less than 300 s after the start.
// nullopt when no marker has the label.
inline constexpr int64_t kBaselineBeforeMarkerHalfSeconds = 600;
struct BaselineInterval {
    int64_t fromHalfSeconds = 0;
    int64_t toHalfSeconds = 0;
};
std::optional<BaselineInterval> baselineBeforeMarker(const std::vector<Marker>& markers, std::string_view label);

// The excluded markers' samples, for StatisticsSettings::excluded: every
// sample whose elapsed time lies inside one of them.
std::vector<SampleInterval> excludedSamples(const std::vector<Marker>& markers, const RecordingClock& clock);

}  // namespace vx31
