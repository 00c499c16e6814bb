// SPDX-License-Identifier: Apache-2.0
#pragma once
// A deterministic generator of realistic binary measurement files, for the
// tests, the benchmarks, the fuzzing seeds and the examples: rSO2 drifting
// between about 55 and 80 %, oxHb and dxHb index values with noise, a time
// stamp first, plain records, pauses as resume records and restarts as new
// time stamps.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vx31 {

struct SynthOptions {
    double hours = 1.0;  // measuring time, pauses not counted
    uint64_t seed = 1;
    int pauses = 0;              // resume records after a pause of 5 s to 10 min
    int restarts = 0;            // time stamps a little later than the measurement's own time
    bool crossMidnight = false;  // start so that the measurement runs over midnight
    // Restarts that set the device clock back: at the record this many
    // half seconds of measuring time in, a time stamp that many seconds
    // earlier than the clock had reached (1 s, 30 min, 3 h; more than the
    // time since the start puts it before the first record).
    std::map<int64_t, int64_t> stepsBack;
    // A first record without a time stamp, timed from the header, whose
    // start time is this many seconds later than the clock's true start.
    std::optional<int64_t> unstampedFirstHeaderLater;
    std::u16string deviceId = u"0000000012345";
};

std::vector<uint8_t> synthesizeBinaryMeasurement(const SynthOptions& options);

}  // namespace vx31
