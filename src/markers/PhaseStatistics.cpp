// SPDX-License-Identifier: Apache-2.0
#include "markers/PhaseStatistics.h"

#include <algorithm>

namespace vx31 {

// Pairs each phase from phasesOf with the statistics of its samples. The overload taking a record
// builds the shared RecordStatistics once and passes it to the other, which loops over the phases.
// The clock supplies both the phase bounds and the sample ranges, so it must belong to the same
// record.
int64_t recordingEndHalfSeconds(const RecordingClock& clock) { return clock.endHalfSeconds(); }

int64_t recordingEndHalfSeconds(const std::vector<int64_t>& elapsed) {
    // The end is exclusive: elapsed times 0, 1, 5, 3 give 6, so the sample at 5 still lies inside.
    return elapsed.empty() ? 0 : *std::max_element(elapsed.begin(), elapsed.end()) + 1;
}

std::vector<PhaseStatistics> statisticsByPhase(const RecordStatistics& statistics, const std::vector<Marker>& markers,
                                               const RecordingClock& clock) {
    std::vector<PhaseStatistics> out;
    for (const Phase& p : phasesOf(markers, clock.endHalfSeconds(), clock.beginHalfSeconds()))
        out.push_back({p, statistics.of(clock.samplesIn(p.startHalfSeconds, p.endHalfSeconds))});
    return out;
}

std::vector<PhaseStatistics> statisticsByPhase(const MeasurementRecord& record, const std::vector<Marker>& markers,
                                               const StatisticsSettings& settings, const RecordingClock& clock) {
    return statisticsByPhase(RecordStatistics(record, clock, settings), markers, clock);
}

}  // namespace vx31
