// SPDX-License-Identifier: Apache-2.0
#include "markers/Phases.h"

#include <algorithm>

#include "markers/MarkerStore.h"

namespace vx31 {

// Splits a recording's elapsed time by its markers and derives the baseline and the excluded
// samples from them. Markers of duration 0 cut the time into adjoining phases, while those with a
// duration become phases of their own or, if excluded, sample runs. All times are half seconds in
// half-open ranges.
std::vector<Phase> phasesOf(std::vector<Marker> markers, int64_t endHalfSeconds, int64_t beginHalfSeconds) {
    sortMarkers(markers);
    std::vector<Phase> out;
    // Keeps begin at or below the end, which std::clamp below requires of its bounds.
    const int64_t begin = std::min(beginHalfSeconds, endHalfSeconds);
    Phase current{"start", begin, begin, true};
    bool marked = false;  // `current` is a marker's phase, not "start"
    for (const Marker& m : markers) {
        if (m.durationHalfSeconds != 0) continue;
        // With a recording of 0 to 100 and markers at 40 and 150, the phases are 0-40, 40-100 and
        // an empty 100-100.
        const int64_t at = std::clamp(m.onsetHalfSeconds, current.startHalfSeconds, endHalfSeconds);
        current.endHalfSeconds = at;
        // A marker at the very start opens the first phase instead of
        // leaving an empty one before it; a marker's own phase is kept
        // however short.
        if (marked || current.endHalfSeconds > current.startHalfSeconds) out.push_back(current);
        current = Phase{m.label, at, at};
        marked = true;
    }
    current.endHalfSeconds = endHalfSeconds;
    // With no markers and no length, out.empty() still yields one empty "start" phase.
    if (marked || current.endHalfSeconds > current.startHalfSeconds || out.empty()) out.push_back(current);
    // Interval phases are not clamped and may overlap the point phases or each other.
    for (const Marker& m : markers)
        if (m.durationHalfSeconds != 0 && !m.exclude)
            out.push_back(Phase{m.label, m.onsetHalfSeconds, m.onsetHalfSeconds + m.durationHalfSeconds});
    return out;
}

std::optional<BaselineInterval> baselineBeforeMarker(const std::vector<Marker>& markers, std::string_view label) {
    std::optional<int64_t> first;
    // Takes the smallest onset, so the list need not be sorted.
    for (const Marker& m : markers)
        if (m.label == label && (!first || m.onsetHalfSeconds < *first)) first = m.onsetHalfSeconds;
    if (!first) return std::nullopt;
    // An onset of 700 gives 100 to 700; one of 250 gives 0 to 250.
    return BaselineInterval{std::max<int64_t>(0, *first - kBaselineBeforeMarkerHalfSeconds), *first};
}

std::vector<SampleInterval> excludedSamples(const std::vector<Marker>& markers, const RecordingClock& clock) {
    std::vector<SampleInterval> out;
    // One marker can yield several runs, and overlapping markers repeat samples, since nothing is
    // merged here.
    for (const Marker& m : markers)
        if (m.exclude && m.durationHalfSeconds > 0)
            for (const SampleInterval& run :
                 clock.samplesIn(m.onsetHalfSeconds, m.onsetHalfSeconds + m.durationHalfSeconds).runs)
                out.push_back(run);
    return out;
}

}  // namespace vx31
