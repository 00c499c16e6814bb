// SPDX-License-Identifier: Apache-2.0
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

// The elapsed end of the recording for its markers: its latest elapsed time
// plus half a second (0 for no samples). After a restart that set the clock
// back the last sample need not be the latest: 10:00 for an hour, then a
// restart stamped 10:30 for 20 minutes, ends at 3600 s, not 3000 s.
int64_t recordingEndHalfSeconds(const RecordingClock& clock);
// The same from every sample's elapsed time (elapsedOfSamples).
int64_t recordingEndHalfSeconds(const std::vector<int64_t>& elapsed);

// The statistics with `settings` for every phase of `markers`, each over the
// samples whose elapsed time lies in it. The caller has put the excluded
// samples into the settings (excludedSamples), as for every statistic of
// the record. What the phases share (the excluded samples, the baseline) is
// computed once, and each phase walks its own samples only.
std::vector<PhaseStatistics> statisticsByPhase(const MeasurementRecord& record, const std::vector<Marker>& markers,
                                               const StatisticsSettings& settings, const RecordingClock& clock);
// The same with the whole record's shared part already computed.
std::vector<PhaseStatistics> statisticsByPhase(const RecordStatistics& statistics, const std::vector<Marker>& markers,
                                               const RecordingClock& clock);

}  // namespace vx31
