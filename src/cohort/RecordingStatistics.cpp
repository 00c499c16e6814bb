#include "cohort/RecordingStatistics.h"

#include "markers/Phases.h"

namespace vx31 {

RecordingStatistics recordingStatistics(const MeasurementRecord& record, const std::vector<Marker>& markers,
                                        StatisticsSettings settings, SampleInterval interval, bool withPhases) {
    RecordingStatistics r;
    // The elapsed clock only where markers need it: a folder of a thousand
    // recordings without markers would build it for nothing.
    const std::vector<int64_t> elapsed =
        markers.empty() && !withPhases ? std::vector<int64_t>{} : elapsedOfSamples(record);
    settings.excluded = markers.empty() ? std::vector<SampleInterval>{} : excludedSamples(markers, elapsed);
    r.settings = std::move(settings);
    r.whole = computeStatistics(record, interval, r.settings);
    if (!withPhases) return r;
    // Phases run to the end of the recording, whatever the interval:
    // the same phases and figures as the window's and the tool's.
    r.phases = statisticsByPhase(record, markers, r.settings, elapsed);
    return r;
}

}  // namespace vx31
