// SPDX-License-Identifier: Apache-2.0
#include "data/MeasurementRecord.h"

#include "platform/Text.h"

namespace vx31 {

// Manages the room of the measurement held in memory and works out its sample times. Both growing
// methods round the requested count up and pass it to resizeAll, which changes the nine arrays and
// capacity together so that their lengths stay equal. Sample times are rebuilt from sparse
// anchors, counting one half second per sample after the last anchor.
void MeasurementRecord::resizeAll(size_t n, Fill fill) {
    // Array by array, so that at most one old array is alive beside the new
    // ones while the room changes.
    auto apply = [&](auto& v) {
        using V = std::decay_t<decltype(v)>;
        using T = typename V::value_type;
        if (fill == Fill::KeepSamples) {
            v.resize(n);
        } else {
            V fresh;
            if (fill == Fill::Zeros) {
                fresh.assign(n, T{});
            } else {
                fresh.resize(n);  // not initialised: see UninitialisedAllocator
            }
            // The old block passes to fresh and is freed at the end of this branch, before the
            // next array allocates.
            v.swap(fresh);
        }
    };
    apply(rawRso2);
    apply(rawOxHb);
    apply(rawDxHb);
    apply(rawToHb);
    apply(sampleTime);
    apply(smoothRso2);
    apply(smoothOxHb);
    apply(smoothDxHb);
    apply(smoothToHb);
    capacity = static_cast<int32_t>(n);
    smoothedWith = 0;  // new room holds no average, whatever was kept
}

// smoothedWith returns to 0 through resizeAll; the header fields keep their previous values.
void MeasurementRecord::initialise() {
    resizeAll(kInitialCapacity, Fill::Zeros);
    sampleCount = 0;
    stoppedAtMaximum = false;
    durationHalfSeconds = 0;
    completeness = Completeness();
}

namespace {
uint32_t roundedCapacity(uint32_t n) {
    // An exact multiple of 32 still moves up a step: 100 gives 128, 128 gives 160. The 64-bit sum
    // keeps an n near the top of the range from wrapping to a tiny capacity.
    const uint64_t r = (static_cast<uint64_t>(n) / 32 + 1) * 32;
    return r > static_cast<uint64_t>(MeasurementRecord::kMaxSampleCount)
               ? static_cast<uint32_t>(MeasurementRecord::kMaxSampleCount)
               : static_cast<uint32_t>(r);
}
}  // namespace

bool MeasurementRecord::growCapacity(uint32_t n) {
    if (n > static_cast<uint32_t>(capacity)) {
        const uint32_t c = roundedCapacity(n);
        // At the maximum, a larger n is capped to the present capacity, so the contents survive
        // and the return is false.
        if (c > static_cast<uint32_t>(capacity)) resizeAll(c, Fill::Nothing);
    }
    return n <= static_cast<uint32_t>(capacity);
}

bool MeasurementRecord::growCapacityKeeping(uint32_t n) {
    if (n > static_cast<uint32_t>(capacity)) {
        const uint32_t c = roundedCapacity(n);
        if (c > static_cast<uint32_t>(capacity)) resizeAll(c, Fill::KeepSamples);
    }
    return n <= static_cast<uint32_t>(capacity);
}

int64_t MeasurementRecord::timeOfDayHalfSeconds(int32_t i) const {
    int32_t a = i;
    while (a > 0 && sampleTime[static_cast<size_t>(a)] < 0) --a;
    // The walk can end at index 0 without an anchor, and the base is then midnight. With the last
    // anchor at sample 10 holding 36007, sample 13 gives 2 * 36007 + 3 = 72017.
    const int64_t base = sampleTime[static_cast<size_t>(a)] < 0 ? 0 : sampleTime[static_cast<size_t>(a)];
    return 2 * base + (i - a);
}

int64_t MeasurementRecord::elapsedHalfSeconds(int32_t i) const {
    const int64_t start = sampleTime.empty() || sampleTime[0] < 0 ? 0 : 2 * static_cast<int64_t>(sampleTime[0]);
    int64_t d = timeOfDayHalfSeconds(i) - start;
    // One day is 172800 half seconds. A start at 86390 s and a sample at 10 s give 20 - 172780 +
    // 172800 = 40.
    if (d < 0) d += 172800;
    return d;
}

int32_t computeDurationHalfSeconds(int32_t startH, int32_t startM, int32_t startS, int32_t endH, int32_t endM,
                                   int32_t endS) {
    const int64_t start = static_cast<int64_t>(startH) * 3600 + startM * 60 + startS;
    const int64_t end = static_cast<int64_t>(endH) * 3600 + endM * 60 + endS;
    int64_t d = end - start;
    // Equal times give 0, not a full day.
    if (end < start) d += 86400;
    return static_cast<int32_t>(d * 2);
}

std::u16string deviceFolderPath(const std::u16string& workingDirectory, const std::u16string& deviceId) {
    std::u16string id = deviceId;
    if (id.size() < 13) id.insert(0, 13 - id.size(), u'0');
    return joinPath(joinPath(joinPath(workingDirectory, u"NIRS_VX31"), u"Data"), id);
}

}  // namespace vx31
