// SPDX-License-Identifier: Apache-2.0
#pragma once
// Hand-made measurements for the graph tests.

#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/GraphGeometry.h"

namespace vx31::test {

// n samples, sample 0 an anchor at `startTime` (seconds of the day), all
// channels with data: rSO2 60 %, oxHb 0.5, dxHb 0.3, toHb 0.8 (raw and
// smoothed alike).
inline MeasurementRecord makeRecord(int32_t n, int32_t startTime = 10 * 3600) {
    MeasurementRecord r;
    r.initialise();
    r.growCapacity(static_cast<uint32_t>(n));
    r.sampleCount = n;
    r.durationHalfSeconds = n;
    r.startYear = 24;
    r.startMonth = 3;
    r.startDay = 9;
    r.startHour = startTime / 3600;
    r.startMinute = startTime / 60 % 60;
    r.startSecond = startTime % 60;
    r.endHour = 23;
    r.endMinute = 5;
    r.endSecond = 7;
    for (int32_t i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        r.sampleTime[k] = i == 0 ? startTime : -1;
        r.rawRso2[k] = r.smoothRso2[k] = 60.0f;
        r.rawOxHb[k] = r.smoothOxHb[k] = 0.5f;
        r.rawDxHb[k] = r.smoothDxHb[k] = 0.3f;
        r.rawToHb[k] = r.smoothToHb[k] = 0.8f;
    }
    return r;
}

inline void makeAnchor(MeasurementRecord& r, int32_t i, int32_t time) { r.sampleTime[static_cast<size_t>(i)] = time; }

inline GraphGeometry screen1280() { return computeGraphGeometry({1280, 960, 20}); }

}  // namespace vx31::test
