// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one clock of a recording: the elapsed time of every sample (defined in
// docs/analysis.md), and which samples an elapsed interval holds. Markers,
// exclusions, phases, the baseline, the sample table, the drawing and the
// read-out all ask it, so that a marker stands on the samples the statistics count.
//
// Elapsed time grows by half a second a sample, and an anchor may move it on
// (a pause) or back (a restart whose device clock was set earlier). So the
// samples of an interval [from, to) are a SET: one run of samples within
// every stretch over which the clock only grows. The clock keeps the anchors
// and those stretches, not a time per sample, and answers by a binary
// search within each stretch.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "data/MeasurementRecord.h"

namespace vx31 {

// Samples start .. end - 1 of a record.
struct SampleInterval {
    int32_t start = 0;
    int32_t end = 0;
};

// Samples of a record as runs: ascending, disjoint, none empty, two never
// touching (a run that ends where the next starts is one run).
struct SampleSet {
    std::vector<SampleInterval> runs;

    bool empty() const { return runs.empty(); }
    int64_t size() const;
    // Adds samples start .. end - 1, which begin at or after the last run's end.
    void append(int32_t start, int32_t end);
    static SampleSet of(SampleInterval interval);
};

// The time of day of the record's first sample in half seconds: its time
// stamp, or the header's start time when it has none. Elapsed time (and a
// marker's onset) counts from here.
int64_t measurementStartHalfSeconds(const MeasurementRecord& record);

// The time of day, in half seconds counted on past midnight, of an anchor
// stamped `stampSeconds` that follows a sample at `previousOfDay`: on the
// previous sample's day, or on the day after when that would put it more
// than half a day earlier (a smaller step back, a restart within the same
// second or an hour back, stays on the same day and steps the clock back).
inline int64_t anchorOfDay(int64_t previousOfDay, int32_t stampSeconds) {
    constexpr int64_t kDay = 172800;
    int64_t t = 2 * static_cast<int64_t>(stampSeconds) + previousOfDay / kDay * kDay;
    if (previousOfDay - t > kDay / 2) t += kDay;
    return t;
}

class RecordingClock {
public:
    RecordingClock() = default;
    // The clock of the record's samples before `limit` (all of them by
    // default): a drawing asks only up to its window's end.
    explicit RecordingClock(const MeasurementRecord& record, int32_t limit = std::numeric_limits<int32_t>::max());

    int32_t sampleCount() const { return count_; }
    // The time of day of sample 0 in half seconds (its stamp, or the
    // header's start time when it has none); elapsed time counts from here.
    int64_t startOfDay() const { return start_; }
    int64_t elapsed(int32_t sample) const;
    int64_t ofDay(int32_t sample) const { return start_ + elapsed(sample); }
    // The latest elapsed time plus half a second: where the recording ends,
    // whatever sample holds it (0 for none).
    int64_t endHalfSeconds() const { return count_ > 0 ? highest_ + 1 : 0; }
    // The earliest elapsed time: below 0 when a restart set the clock to
    // before the first sample.
    int64_t beginHalfSeconds() const { return lowest_; }
    // Whether the clock ever steps back, so that elapsed order is not
    // sample order.
    bool stepsBack() const { return stretches_.size() > 1; }

    // The samples whose elapsed time lies in [from, to).
    SampleSet samplesIn(int64_t from, int64_t to) const;
    // The samples a point at `at` stands on: in every stretch that covers
    // `at` the first sample at or after it; when none covers it (a pause
    // between stretches), the sample with the next later time. Empty past the
    // recording's end.
    std::vector<int32_t> samplesAt(int64_t at) const;

    // Every sample's elapsed time, in sample order.
    std::vector<int64_t> elapsedOfSamples() const;

private:
    // Samples `first` .. the next segment's first - 1, at `elapsed`, +1 each.
    struct Segment {
        int32_t first;
        int64_t elapsed;
    };
    // Segments first .. end - 1 over which elapsed time never decreases.
    struct Stretch {
        size_t first, end;
        int64_t lowest, highest;
    };
    int32_t segmentEnd(size_t k) const;
    // The first sample of stretch `s` at or after `at`; its end when none.
    int32_t firstAtOrAfter(const Stretch& s, int64_t at) const;

    int32_t count_ = 0;
    int64_t start_ = 0;
    int64_t lowest_ = 0, highest_ = 0;
    std::vector<Segment> segments_;
    std::vector<Stretch> stretches_;
};

}  // namespace vx31
