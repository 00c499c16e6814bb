#pragma once
// The recording split by its markers, for the statistics phase by phase:
// the stretches between consecutive point markers (from the start to the
// first, ..., from the last to the end), named by the marker that opens
// them ("start" for the first), and each interval marker that is not an
// artefact, named by its label. Excluded intervals are no phase: their
// samples are no data.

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
};

// `endHalfSeconds`: the elapsed end of the recording. Point phases come
// first in time order, then the interval markers in time order.
std::vector<Phase> phasesOf(std::vector<Marker> markers, int64_t endHalfSeconds);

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

// The excluded markers' samples, for StatisticsSettings::excluded.
std::vector<SampleInterval> excludedSamples(const std::vector<Marker>& markers, const std::vector<int64_t>& elapsed);

}  // namespace vx31
