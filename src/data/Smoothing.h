// SPDX-License-Identifier: Apache-2.0
#pragma once
// The moving average a measurement is looked at with, one value everywhere:
// N as the viewer's box offers it, 1 the raw values, 2..30 the centred
// moving average over N samples on each side. The viewer, the statistics,
// the exports and every command of the tool take this value, so that "raw"
// has one encoding and the range one maximum.

#include <optional>
#include <string>

#include "data/MeasurementRecord.h"

namespace vx31 {

class Smoothing {
public:
    static constexpr int kRaw = 1;
    static constexpr int kMax = 30;

    // The raw values.
    constexpr Smoothing() = default;
    // N within 1..kMax; nothing outside it.
    static constexpr std::optional<Smoothing> of(int n) {
        if (n < kRaw || n > kMax) return std::nullopt;
        return Smoothing(n);
    }
    // N brought into 1..kMax (a box or a setting that could hold anything).
    static constexpr Smoothing clamped(int n) { return Smoothing(n < kRaw ? kRaw : n > kMax ? kMax : n); }

    constexpr int n() const { return n_; }
    // Whether the smoothed arrays are read: N = 1 reads the raw ones.
    constexpr bool smoothed() const { return n_ > kRaw; }
    // Samples a full window averages: N on each side and the sample itself.
    // Fewer near a break, a restart or either end of the recording.
    constexpr int windowSamples() const { return 2 * n_ + 1; }

    constexpr bool operator==(const Smoothing&) const = default;

private:
    constexpr explicit Smoothing(int n) : n_(n) {}
    int n_ = kRaw;
};

// The four arrays a smoothing selects.
struct ChannelArrays {
    const float *rso2, *oxHb, *dxHb, *toHb;
};
ChannelArrays valuesOf(const MeasurementRecord& record, Smoothing smoothing);

// Fills the smoothed arrays of a record just read when `smoothing` reads
// them (nothing for the raw values). The viewer, which keeps its record
// between box changes, asks through ensureMovingAverage instead.
void applySmoothing(MeasurementRecord& record, Smoothing smoothing);

// How a file says what was done to its values (the EDF+ prefiltering field):
// "none", or "moving average 11 samples centred" for N = 5 — the window's
// full length, 2N + 1 samples, not the box's N, so that a reader who never
// saw the box can tell the filter.
std::string smoothingPrefiltering(Smoothing smoothing);

}  // namespace vx31
