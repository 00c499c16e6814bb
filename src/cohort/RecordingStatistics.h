#pragma once
// The statistics of one recording as `nirs-vx31-tool stats FILE` computes
// them: the excluded markers are samples without data, and the phases
// (markers/Phases.h) each get their own figures with the same settings.

#include <string>
#include <utility>
#include <vector>

#include "analysis/Statistics.h"
#include "markers/Marker.h"
#include "markers/PhaseStatistics.h"

namespace vx31 {

struct RecordingStatistics {
    StatisticsSettings settings;  // as used: the excluded samples filled in
    MeasurementStatistics whole;  // of `interval`
    std::vector<PhaseStatistics> phases;
};

// `record` holds the values the settings name (the caller has smoothed it
// when settings.averageLength > 0); settings.excluded is replaced by the
// samples of the excluded markers. Phases only when `withPhases`.
RecordingStatistics recordingStatistics(const MeasurementRecord& record, const std::vector<Marker>& markers,
                                        StatisticsSettings settings, SampleInterval interval, bool withPhases);

}  // namespace vx31
