// SPDX-License-Identifier: Apache-2.0
#pragma once
// Room for samples while the CSV reader stores them. A file may deliver
// more samples than its first pass counted (line feeds: a last line without
// one, or a file that changed between the passes);
// the arrays then grow keeping what is stored, doubling so that a long file
// costs few reallocations, but never beyond the record's maximum. (The
// binary reader sizes the arrays once from its counting pass.)

#include <algorithm>
#include <cstdint>

#include "data/MeasurementRecord.h"

namespace vx31 {

// True when indices below `needed` may be written. Beyond the record's
// maximum the reader has to stop; the record says so, for callers that tell
// the user the rest was not read.
inline bool ensureSampleSlots(MeasurementRecord& record, int64_t needed) {
    if (needed <= record.capacity) return true;
    if (needed > MeasurementRecord::kMaxSampleCount) {
        record.stoppedAtMaximum = true;
        return false;
    }
    const int64_t doubled = std::max<int64_t>(2 * static_cast<int64_t>(record.capacity), 1024);
    const int64_t target = std::min<int64_t>(std::max(needed, doubled), MeasurementRecord::kMaxSampleCount);
    record.growCapacityKeeping(static_cast<uint32_t>(target));
    return needed <= record.capacity;
}

}  // namespace vx31
