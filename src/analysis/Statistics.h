#pragma once
// The desaturation measures clinicians otherwise compute by hand from an
// exported CSV: per-channel summaries, the rSO2 baseline, and time, area and
// events below an absolute threshold and below a drop from the baseline.
// One pass over an interval of a record; the definitions are in README.md.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/MeasurementRecord.h"
#include "data/Smoothing.h"

namespace vx31 {

// Samples start .. end - 1 of a record.
struct SampleInterval {
    int32_t start = 0;
    int32_t end = 0;
};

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
    // Artefact intervals (samples start .. end - 1): their samples count as
    // samples without data everywhere, the baseline included.
    std::vector<SampleInterval> excluded;
    // Baseline interval in elapsed seconds, from included, to excluded.
    double baselineFromSeconds = 0.0;
    double baselineToSeconds = 300.0;
};

struct ChannelStatistics {
    int64_t valid = 0;   // samples with data
    double share = 0.0;  // valid / samples of the interval (0 for an empty one)
    double min = 0.0;    // min, max, mean: meaningful only when valid > 0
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
    SampleInterval interval;            // clamped to the record
    double seconds = 0.0;               // of the interval
    int64_t startOfDayHalfSeconds = 0;  // start of the interval's first sample
    int64_t endOfDayHalfSeconds = 0;    // end of its last sample
    ChannelStatistics rso2, oxHb, dxHb, toHb;
    std::optional<double> baseline;  // none without rSO2 data in the baseline interval
    LevelStatistics threshold;
    double dropPercent = 0.0;
    std::optional<LevelStatistics> drop;  // needs a baseline
};

// All of the above for `interval` (clamped to 0 .. sampleCount). The
// baseline always comes from the baseline interval of the whole record, so
// that the visible window and the whole measurement share one drop level.
MeasurementStatistics computeStatistics(const MeasurementRecord& record, SampleInterval interval,
                                        const StatisticsSettings& settings);

// The time of day of the record's first sample in half seconds: its time
// stamp, or the header's start time when it has none. Elapsed time (and a
// marker's onset) counts from here.
int64_t measurementStartHalfSeconds(const MeasurementRecord& record);

// The time of day, in half seconds counted on past midnight, of an anchor
// stamped `stampSeconds` that follows a sample at `previousOfDay`: on the
// previous sample's day, or on the day after when that would put it more
// than half a day earlier (a smaller step back, a restart within the same
// second, stays on the same day). Whoever walks the clock over anchors only
// (the graph's markers) places them as the statistics do.
inline int64_t anchorOfDay(int64_t previousOfDay, int32_t stampSeconds) {
    constexpr int64_t kDay = 172800;
    int64_t t = 2 * static_cast<int64_t>(stampSeconds) + previousOfDay / kDay * kDay;
    if (previousOfDay - t > kDay / 2) t += kDay;
    return t;
}

// The elapsed half seconds of every sample, on the clock above.
std::vector<int64_t> elapsedOfSamples(const MeasurementRecord& record);

// The samples whose elapsed time lies in [from, to) half seconds, as an
// interval: from the first sample at or after `from` to the first at or
// after `to`.
SampleInterval samplesBetween(const std::vector<int64_t>& elapsed, int64_t from, int64_t to);

// Whether sample i has rSO2 data: no break sample and rSO2 above 0.01 (the
// raw value, as the graph decides what to draw).
inline bool hasRso2Data(const MeasurementRecord& r, int32_t i) {
    const auto k = static_cast<size_t>(i);
    return r.rawOxHb[k] >= 0.0f && r.rawRso2[k] > 0.01f;
}

}  // namespace vx31
