// SPDX-License-Identifier: Apache-2.0
#pragma once
// The statistics of one recording as `nirs-vx31-tool stats FILE` computes
// them: the excluded markers are samples without data, and the phases
// (markers/Phases.h) each get their own figures with the same settings.

#include <string>
#include <utility>
#include <vector>

#include "analysis/AnalysisSettings.h"
#include "analysis/Statistics.h"
#include "markers/Marker.h"
#include "markers/PhaseStatistics.h"

namespace vx31 {

struct RecordingStatistics {
    StatisticsSettings settings;  // as used: the excluded samples filled in
    MeasurementStatistics whole;  // of `interval`
    std::vector<PhaseStatistics> phases;
};

// The statistics' settings `analysis` asks for on a recording with these
// markers: with a baseline marker, the 300 s before its first marker of
// that label (markers/Phases.h). `problem` ("no marker is labelled
// 'LABEL'") when none has it: such a recording has no baseline of its own,
// and another one's would pass for it.
struct RecordingSettings {
    StatisticsSettings statistics;
    std::string problem;
    bool ok() const { return problem.empty(); }
};
RecordingSettings recordingSettings(const AnalysisSettings& analysis, const std::vector<Marker>& markers);

// `record` holds the values the settings name (the caller has smoothed it
// with applySmoothing when the settings name a moving average); settings.excluded is replaced by the
// samples of the excluded markers. Phases only when `withPhases`.
RecordingStatistics recordingStatistics(const MeasurementRecord& record, const std::vector<Marker>& markers,
                                        StatisticsSettings settings, SampleInterval interval, bool withPhases);

}  // namespace vx31
