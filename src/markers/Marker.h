// SPDX-License-Identifier: Apache-2.0
#pragma once
// A marker: what happened at a moment of a recording (a point) or during a
// stretch of it (an interval), as the user labelled it. Kept beside the
// measurement file, never in it.

#include <cstdint>
#include <string>

namespace vx31 {

struct Marker {
    // Elapsed time from the first sample, in half seconds (the statistics'
    // elapsed time: it keeps counting over restarts and midnights).
    int64_t onsetHalfSeconds = 0;
    int64_t durationHalfSeconds = 0;  // 0 for a point
    std::string label;                // UTF-8; never empty
    bool exclude = false;             // an artefact interval left out of the statistics
    std::string note;                 // UTF-8, free text

    bool operator==(const Marker&) const = default;
};

}  // namespace vx31
