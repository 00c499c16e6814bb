// SPDX-License-Identifier: Apache-2.0
#pragma once
// The clock's times as text, written once for every surface that shows a
// sample's time beyond the graph's fixed axis: the pointer's read-out, the
// marker dialog and list, the tool's markers, table and stats. Hours are
// never wrapped: elapsed time goes past 24 hours on a long recording
// ("89:36:36.5"), and a time of day after midnight keeps counting on
// ("99:45:24.5"), as the markers file writes it, so the files and the
// tool's output read the same as before.

#include <cstdint>
#include <string>

namespace vx31 {

enum class HalfSecond {
    Dropped,  // "10:00:00" for 10:00:00.5, as the markers file's time_of_day
    WhenOdd,  // "10:00:00.5", "10:00:00": what a person reads
    Tenths,   // "10:00:00.5", "10:00:00.0": the tool's statistics
};

// h:mm:ss of half seconds: at least `hourDigits` hour digits, a minus sign
// before a negative time (a restart that set the clock before the start).
std::string hoursMinutesSeconds(int64_t halfSeconds, int hourDigits, HalfSecond half);

// The surfaces' two texts: elapsed "0:10:00.5", "89:36:36.5" and time of day
// "10:00:00.5", "99:45:24.5".
inline std::string elapsedClockText(int64_t halfSeconds) {
    return hoursMinutesSeconds(halfSeconds, 1, HalfSecond::WhenOdd);
}
inline std::string timeOfDayClockText(int64_t halfSecondsOfDay) {
    return hoursMinutesSeconds(halfSecondsOfDay, 2, HalfSecond::WhenOdd);
}

}  // namespace vx31
