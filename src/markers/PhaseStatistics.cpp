#include "markers/PhaseStatistics.h"

namespace vx31 {

int64_t recordingEndHalfSeconds(const std::vector<int64_t>& elapsed) {
    return elapsed.empty() ? 0 : elapsed.back() + 1;
}

std::vector<PhaseStatistics> statisticsByPhase(const MeasurementRecord& record, const std::vector<Marker>& markers,
                                               const StatisticsSettings& settings,
                                               const std::vector<int64_t>& elapsed) {
    std::vector<PhaseStatistics> out;
    for (const Phase& p : phasesOf(markers, recordingEndHalfSeconds(elapsed)))
        out.push_back(
            {p, computeStatistics(record, samplesBetween(elapsed, p.startHalfSeconds, p.endHalfSeconds), settings)});
    return out;
}

}  // namespace vx31
