// SPDX-License-Identifier: Apache-2.0
#include "data/Smoothing.h"

#include "data/MovingAverage.h"

namespace vx31 {

// Turns a smoothing choice into the arrays to read, the averaging they need and the text that
// describes it. The pointers returned hold only until the record changes its room.
ChannelArrays valuesOf(const MeasurementRecord& r, Smoothing smoothing) {
    if (smoothing.smoothed())
        return {r.smoothRso2.data(), r.smoothOxHb.data(), r.smoothDxHb.data(), r.smoothToHb.data()};
    return {r.rawRso2.data(), r.rawOxHb.data(), r.rawDxHb.data(), r.rawToHb.data()};
}

void applySmoothing(MeasurementRecord& record, Smoothing smoothing) {
    // Averages without consulting smoothedWith, which may still name this N from an earlier
    // measurement.
    if (smoothing.smoothed()) applyMovingAverage(record, smoothing.n());
}

std::string smoothingPrefiltering(Smoothing smoothing) {
    if (!smoothing.smoothed()) return "none";
    return "moving average " + std::to_string(smoothing.windowSamples()) + " samples centred";
}

}  // namespace vx31
