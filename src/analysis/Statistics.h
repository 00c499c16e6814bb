// SPDX-License-Identifier: Apache-2.0
#pragma once
// The desaturation measures clinicians otherwise compute by hand from an
// exported CSV: per-channel summaries, the rSO2 baseline, and time, area and
// events below an absolute threshold and below a drop from the baseline.
// One pass over a set of samples of a record; the definitions are in
// docs/analysis.md.

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/RecordingClock.h"
#include "data/MeasurementRecord.h"
#include "data/Smoothing.h"

namespace vx31 {

struct StatisticsSettings {
    // The arrays the figures are taken from; a smoothing that reads the
    // smoothed arrays needs them filled (applySmoothing) by the caller.
    Smoothing smoothing;
    double thresholdPercent = 50.0;  // absolute level T
    double dropPercent = 20.0;       // R: the drop level is baseline * (1 - R / 100)
    double minEventSeconds = 15.0;   // shorter runs below a level are no event
    // Gaps without rSO2 data of up to this many seconds inside a run below a
    // level do not end it; 0 ends a run at every gap.
    double bridgeSeconds = 2.0;
    // Artefact samples (runs start .. end - 1; RecordingClock::samplesIn of
    // each excluded marker): they count as samples without data everywhere,
    // the baseline included.
    std::vector<SampleInterval> excluded;
    // Baseline interval in elapsed seconds, from included, to excluded.
    double baselineFromSeconds = 0.0;
    double baselineToSeconds = 300.0;
};

struct ChannelStatistics {
    int64_t valid = 0;            // samples with data
    std::optional<double> share;  // valid / samples; none for no samples (a share of nothing)
    double min = 0.0;             // min, max, mean: meaningful only when valid > 0
    double max = 0.0;
    double mean = 0.0;
};

struct DesaturationEvent {
    int32_t firstSample = 0;
    int32_t endSample = 0;  // one past the last sample of the run
    // The start of the first sample and the end of the last (its start plus
    // half a second), as half seconds of the day of the measurement's start
    // (not wrapped at midnight) and as elapsed half seconds.
    int64_t startOfDayHalfSeconds = 0;
    int64_t endOfDayHalfSeconds = 0;
    int64_t startElapsedHalfSeconds = 0;
    int64_t endElapsedHalfSeconds = 0;
    double seconds = 0.0;
    double nadir = 0.0;  // lowest rSO2 of the run
    // The run's share of its level's area (bridged gaps add none).
    double areaPercentSeconds = 0.0;
};

struct LevelStatistics {
    double level = 0.0;
    double seconds = 0.0;  // time below the level
    double areaPercentSeconds = 0.0;
    double areaPercentMinutes = 0.0;
    std::vector<DesaturationEvent> events;
};

struct MeasurementStatistics {
    int32_t samples = 0;                // of the whole record
    SampleInterval interval;            // from the first sample counted to one past the last
    int64_t counted = 0;                // samples counted: the interval's, or fewer in a set with holes
    double seconds = 0.0;               // 0.5 s a sample counted
    int64_t startOfDayHalfSeconds = 0;  // start of the first sample counted
    int64_t endOfDayHalfSeconds = 0;    // end of the last
    ChannelStatistics rso2, oxHb, dxHb, toHb;
    std::optional<double> baseline;  // none without rSO2 data in the baseline interval
    LevelStatistics threshold;
    double dropPercent = 0.0;
    std::optional<LevelStatistics> drop;  // needs a baseline
};

// What every statistic of one record shares, computed once: the clock, the
// excluded samples and the baseline (always from the baseline interval of
// the whole record, so that the visible window, the whole measurement and
// every phase share one drop level). Each statistic then walks only its
// own samples. Holds references: the record, clock and settings outlive it.
class RecordStatistics {
public:
    RecordStatistics(const MeasurementRecord& record, const RecordingClock& clock, const StatisticsSettings& settings);
    // All of the above for the samples of `samples` (clamped to the record).
    // A run below a level never continues from one run of the set into the
    // next.
    MeasurementStatistics of(const SampleSet& samples) const;
    const std::optional<double>& baseline() const { return baseline_; }

private:
    const MeasurementRecord& record_;
    const RecordingClock& clock_;
    const StatisticsSettings& settings_;
    std::vector<uint8_t> excluded_;  // one flag a sample; empty when none is excluded
    std::optional<double> baseline_;
};

// The statistics of one interval or set, the shared part computed for it alone.
MeasurementStatistics computeStatistics(const MeasurementRecord& record, const SampleSet& samples,
                                        const StatisticsSettings& settings);
MeasurementStatistics computeStatistics(const MeasurementRecord& record, SampleInterval interval,
                                        const StatisticsSettings& settings);

// The elapsed half seconds of every sample, on the clock above.
std::vector<int64_t> elapsedOfSamples(const MeasurementRecord& record);

// From the first entry of `elapsed` at or after `from` to the first at or
// after `to`: the samples of [from, to) only where elapsed time never steps
// back. A restart can set the clock back; RecordingClock::samplesIn is the
// rule for any recording.
SampleInterval samplesBetween(const std::vector<int64_t>& elapsed, int64_t from, int64_t to);

// Whether a value is data at all: an infinite or NaN value of one sample
// (a damaged record) is no data for that sample, not for the whole record.
inline bool finiteValue(float v) { return v - v == 0.0f; }

// Whether sample i has rSO2 data: no break sample and a finite rSO2 above
// 0.01 (the raw value, as the graph decides what to draw).
inline bool hasRso2Data(const MeasurementRecord& r, int32_t i) {
    const auto k = static_cast<size_t>(i);
    return r.rawOxHb[k] >= 0.0f && r.rawRso2[k] > 0.01f && finiteValue(r.rawRso2[k]);
}

}  // namespace vx31
