#include "cohort/RecordingStatistics.h"

#include "markers/Phases.h"

namespace vx31 {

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
