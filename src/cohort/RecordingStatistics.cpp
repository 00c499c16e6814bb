// SPDX-License-Identifier: Apache-2.0
#include "cohort/RecordingStatistics.h"

#include "markers/Phases.h"

namespace vx31 {

RecordingSettings recordingSettings(const AnalysisSettings& analysis, const std::vector<Marker>& markers) {
    RecordingSettings out{analysis.statistics, {}};
    if (const auto& label = analysis.baselineMarker) {
        const auto baseline = baselineBeforeMarker(markers, *label);
        if (!baseline) {
            out.problem = "no marker is labelled '" + *label + "'";
            return out;
        }
        out.statistics.baselineFromSeconds = 0.5 * static_cast<double>(baseline->fromHalfSeconds);
        out.statistics.baselineToSeconds = 0.5 * static_cast<double>(baseline->toHalfSeconds);
    }
    return out;
}

RecordingStatistics recordingStatistics(const MeasurementRecord& record, const std::vector<Marker>& markers,
                                        StatisticsSettings settings, SampleInterval interval, bool withPhases) {
    RecordingStatistics r;
    const RecordingClock clock(record);
    settings.excluded = markers.empty() ? std::vector<SampleInterval>{} : excludedSamples(markers, clock);
    r.settings = std::move(settings);
    // The excluded samples and the baseline once, for the whole and every phase.
    const RecordStatistics statistics(record, clock, r.settings);
    r.whole = statistics.of(SampleSet::of(interval));
    if (!withPhases) return r;
    // Phases run to the end of the recording, whatever the interval:
    // the same phases and figures as the window's and the tool's.
    r.phases = statisticsByPhase(statistics, markers, clock);
    return r;
}

}  // namespace vx31
