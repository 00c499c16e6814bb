// SPDX-License-Identifier: Apache-2.0
#include "data/MovingAverage.h"

#include <algorithm>

#include "data/SmoothingWalk.h"

namespace vx31 {

namespace {

// Fills the smoothed arrays from the raw ones. A request enters at ensureMovingAverage, which
// drops it when the record already carries that N, passes through applyMovingAverage, which picks
// the widest kernel, and ends in applyMovingAverageWith, which gathers the array pointers and runs
// one kernel. The scalar loop takes each sample's reach backward and forward from one WalkExtent,
// then averages that sample.
void smoothScalar(const SmoothingArrays& a) {
    WalkExtent extent(a);
    for (int32_t i = 0; i < a.count; ++i) {
        int32_t back = 0, forward = 0;
        extent.at(i, back, forward);
        smoothOneSample(a, i, back, forward);
    }
}

// The static is set on the first call, so the processor is queried once and not for every
// smoothing.
SmoothingKernel widestKernel() {
    static const SmoothingKernel widest = smoothingKernelAvailable(SmoothingKernel::Avx2)   ? SmoothingKernel::Avx2
                                          : smoothingKernelAvailable(SmoothingKernel::Sse2) ? SmoothingKernel::Sse2
                                                                                            : SmoothingKernel::Scalar;
    return widest;
}

}  // namespace

#if !defined(__x86_64__) && !defined(__i386__)
// No lane kernel is ever chosen here (smoothingKernelAvailable); the scalar
// reference stands in for them.
void smoothWithSse2(const SmoothingArrays& a) { smoothScalar(a); }
void smoothWithAvx2(const SmoothingArrays& a) { smoothScalar(a); }
#endif

bool smoothingKernelAvailable(SmoothingKernel kernel) {
    switch (kernel) {
        case SmoothingKernel::Scalar:
            return true;
#if defined(__x86_64__) || defined(__i386__)
        case SmoothingKernel::Sse2:
            return __builtin_cpu_supports("sse2");
        case SmoothingKernel::Avx2:
            return __builtin_cpu_supports("avx2");
#else
        default:
            return false;
#endif
    }
    return false;
}

void applyMovingAverageWith(MeasurementRecord& rec, int averageLength, SmoothingKernel kernel) {
    // Set before the early return, so an empty record also counts as smoothed and
    // ensureMovingAverage does not ask again.
    rec.smoothedWith = averageLength;
    const int32_t count = std::min(rec.sampleCount, rec.capacity);
    if (count < 1) return;
    // Filled by position: two swapped float pointers of the same kind would still compile. A
    // negative N becomes 0 here, while smoothedWith keeps the value as passed.
    const SmoothingArrays a{rec.sampleTime.data(),     rec.rawRso2.data(),    rec.rawOxHb.data(),
                            rec.rawDxHb.data(),        rec.smoothRso2.data(), rec.smoothOxHb.data(),
                            rec.smoothDxHb.data(),     rec.smoothToHb.data(), count,
                            std::max(averageLength, 0)};
    // Must come before the switch, since running instructions the processor lacks would end the
    // program.
    if (!smoothingKernelAvailable(kernel)) kernel = SmoothingKernel::Scalar;
    switch (kernel) {
        case SmoothingKernel::Avx2:
            smoothWithAvx2(a);
            break;
        case SmoothingKernel::Sse2:
            smoothWithSse2(a);
            break;
        case SmoothingKernel::Scalar:
            smoothScalar(a);
            break;
    }
}

void applyMovingAverage(MeasurementRecord& record, int averageLength) {
    applyMovingAverageWith(record, averageLength, widestKernel());
}

void ensureMovingAverage(MeasurementRecord& record, int averageLength) {
    // Only N is compared, not the samples: growCapacity leaves smoothedWith alone when the room
    // suffices, so refilled raw arrays would go unnoticed here.
    if (record.smoothedWith != averageLength) applyMovingAverage(record, averageLength);
}

}  // namespace vx31
