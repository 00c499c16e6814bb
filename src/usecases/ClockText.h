// SPDX-License-Identifier: Apache-2.0
#pragma once
// A sample's time as every front end tells it: its elapsed time and time of
// day on the one clock (analysis/RecordingClock.h), in the one text
// (analysis/ClockText.h). The read-out, the marker dialog and list, and the
// tool's markers, table and stats all give these for the same sample.

#include <cstdint>
#include <string>

#include "analysis/ClockText.h"
#include "analysis/RecordingClock.h"

namespace vx31 {

struct SampleClock {
    int64_t elapsedHalfSeconds = 0;
    int64_t ofDayHalfSeconds = 0;  // hours counted on past midnight
    std::string elapsed;           // "89:36:36.5"
    std::string timeOfDay;         // "99:45:24.5"
};

inline SampleClock sampleClock(const RecordingClock& clock, int32_t sample) {
    SampleClock c;
    c.elapsedHalfSeconds = clock.elapsed(sample);
    c.ofDayHalfSeconds = clock.startOfDay() + c.elapsedHalfSeconds;
    c.elapsed = elapsedClockText(c.elapsedHalfSeconds);
    c.timeOfDay = timeOfDayClockText(c.ofDayHalfSeconds);
    return c;
}

}  // namespace vx31
