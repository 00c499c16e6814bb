// SPDX-License-Identifier: Apache-2.0
#pragma once
// The centred moving average that derives the four smoothed arrays from the
// raw ones.

#include "data/MeasurementRecord.h"

namespace vx31 {

// Smooths samples 0 .. sampleCount - 1 with half-width `averageLength`
// (1..Smoothing::kMax). The window never crosses an anchor or a break sample; rSO2 takes
// only positive neighbours; sums are kept in single precision. Runs the
// widest lane kernel the processor offers; every kernel gives the same bits.
// Records `averageLength` in record.smoothedWith.
void applyMovingAverage(MeasurementRecord& record, int averageLength);

// The smoothed arrays for `averageLength`: smooths again only when they were
// made with another N. Everything that reads the smoothed arrays with the
// N chosen now asks through here, so a box choice cannot be seen before it
// has been applied. A new measurement is smoothed by applyMovingAverage.
void ensureMovingAverage(MeasurementRecord& record, int averageLength);

// The ways of computing the average. Scalar is the reference, one sample
// after another; the lane kernels work on 4 (SSE2) or 8 (AVX2) neighbouring
// samples at once, each lane adding in exactly the scalar order.
enum class SmoothingKernel { Scalar, Sse2, Avx2 };

// Whether this processor can run `kernel`.
bool smoothingKernelAvailable(SmoothingKernel kernel);

// applyMovingAverage with a chosen kernel (for tests and benchmarks); falls
// back to the scalar reference when the kernel is not available. Records
// `averageLength` in record.smoothedWith like applyMovingAverage.
void applyMovingAverageWith(MeasurementRecord& record, int averageLength, SmoothingKernel kernel);

}  // namespace vx31
