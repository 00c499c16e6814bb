#pragma once
// The centred moving average that derives the four smoothed arrays from the
// raw ones.

#include "data/MeasurementRecord.h"

namespace vx31 {

// Smooths samples 0 .. sampleCount - 1 with half-width `averageLength`
// (1..30). The window never crosses an anchor or a break sample; rSO2 takes
// only positive neighbours; sums are kept in single precision.
void applyMovingAverage(MeasurementRecord& record, int averageLength);

}  // namespace vx31
