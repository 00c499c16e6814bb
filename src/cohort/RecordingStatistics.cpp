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
    // Phases run to the end of the recording, whatever the interval.
    const MeasurementStatistics all = interval.start == 0 && interval.end >= record.sampleCount
                                          ? r.whole
                                          : computeStatistics(record, {0, record.sampleCount}, r.settings);
    const int64_t end = all.endOfDayHalfSeconds - measurementStartHalfSeconds(record);
    for (const Phase& p : phasesOf(markers, end)) {
        PhaseStatistics ps;
        ps.name = p.name;
        ps.startHalfSeconds = p.startHalfSeconds;
        ps.endHalfSeconds = p.endHalfSeconds;
        ps.statistics =
            computeStatistics(record, samplesBetween(elapsed, p.startHalfSeconds, p.endHalfSeconds), r.settings);
        r.phases.push_back(std::move(ps));
    }
    return r;
}

}  // namespace vx31
