#pragma once
// The statistics of each phase of a recording (Phases.h): what the tool's
// `stats --phases` prints and the viewer's statistics window shows, from the
// same phases and the same sample ranges.

#include <cstdint>
#include <vector>

#include "analysis/Statistics.h"
#include "markers/Phases.h"

namespace vx31 {

struct PhaseStatistics {
    Phase phase;
    MeasurementStatistics statistics;
};

// The elapsed end of the recording: the end of its last sample (0 for none).
int64_t recordingEndHalfSeconds(const std::vector<int64_t>& elapsed);

// The statistics with `settings` for every phase of `markers`; `elapsed` is
// elapsedOfSamples(record). The caller has put the excluded intervals into
// the settings (excludedSamples), as for every statistic of the record.
std::vector<PhaseStatistics> statisticsByPhase(const MeasurementRecord& record, const std::vector<Marker>& markers,
                                               const StatisticsSettings& settings, const std::vector<int64_t>& elapsed);

}  // namespace vx31
