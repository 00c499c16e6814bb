#include "markers/MarkerPlacement.h"

#include <cstdlib>

namespace vx31 {

std::optional<size_t> markerNear(const std::vector<Marker>& markers, int x, int tolerance,
                                 const std::function<int(int64_t)>& xOf) {
    std::optional<size_t> best;
    int bestDistance = tolerance + 1;
    std::optional<size_t> band;
    int64_t bandLength = 0;
    for (size_t k = 0; k < markers.size(); ++k) {
        const Marker& m = markers[k];
        const int from = xOf(m.onsetHalfSeconds);
        int d = std::abs(x - from);
        if (m.durationHalfSeconds > 0) {
            const int to = xOf(m.onsetHalfSeconds + m.durationHalfSeconds);
            d = std::min(d, std::abs(x - to));
            // The narrowest band under the pointer: an interval inside a
            // longer one stays reachable.
            if (x >= from && x <= to && (!band || m.durationHalfSeconds < bandLength)) {
                band = k;
                bandLength = m.durationHalfSeconds;
            }
        }
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best ? best : band;
}

std::optional<int64_t> elapsedOfTimeOfDay(int64_t timeOfDayHalfSeconds, int64_t startHalfSeconds) {
    constexpr int64_t kDay = 24 * 3600 * 2;
    int64_t t = timeOfDayHalfSeconds;
    // A clock time (below 24 h) means the first time the recording reached it.
    if (t < kDay)
        while (t < startHalfSeconds) t += kDay;
    if (t < startHalfSeconds) return std::nullopt;
    return t - startHalfSeconds;
}

}  // namespace vx31
