// SPDX-License-Identifier: Apache-2.0
#include "analysis/RecordingClock.h"

#include <algorithm>

namespace vx31 {

namespace {

// The first anchor (a sample with a time stamp) at or after `from`, `end`
// when none: blocks tested without a branch per sample, which the compiler
// turns into vector compares; a week holds over a million samples and a few
// hundred anchors.
int32_t nextStamp(const int32_t* times, int32_t from, int32_t end) {
    int32_t i = from;
    constexpr int32_t kBlock = 32;
    for (; i + kBlock <= end; i += kBlock) {
        int stamps = 0;
        for (int32_t k = 0; k < kBlock; ++k) stamps |= times[i + k] >= 0;
        // This loop only finds the block that holds a stamp; the loop below finds the place in it,
        // and also walks a tail shorter than a block.
        if (stamps) break;
    }
    while (i < end && times[i] < 0) ++i;
    return i;
}

}  // namespace

int64_t SampleSet::size() const {
    int64_t n = 0;
    for (const SampleInterval& r : runs) n += r.end - r.start;
    return n;
}

void SampleSet::append(int32_t start, int32_t end) {
    if (end <= start) return;
    // Keeps touching runs joined: 0 to 10 followed by 10 to 20 becomes one run, 0 to 20.
    if (!runs.empty() && runs.back().end == start)
        runs.back().end = end;
    else
        runs.push_back({start, end});
}

SampleSet SampleSet::of(SampleInterval interval) {
    SampleSet s;
    s.append(interval.start, interval.end);
    return s;
}

int64_t measurementStartHalfSeconds(const MeasurementRecord& r) {
    const int64_t header = int64_t{r.startHour} * 3600 + int64_t{r.startMinute} * 60 + r.startSecond;
    // Stamps and the header count whole seconds, so both are doubled. The sample count is tested
    // before the first stamp is read.
    return 2 * (r.sampleCount > 0 && r.sampleTime[0] >= 0 ? static_cast<int64_t>(r.sampleTime[0]) : header);
}

// Walks from anchor to anchor and stores a segment only where a stamp disagrees with the plain
// half-second count, and a new stretch only where it steps back.
RecordingClock::RecordingClock(const MeasurementRecord& r, int32_t limit)
    : count_(std::clamp(std::min({r.sampleCount, r.capacity, limit}), 0, MeasurementRecord::kMaxSampleCount)),
      start_(measurementStartHalfSeconds(r)) {
    if (count_ == 0) return;
    const int32_t* times = r.sampleTime.data();
    // Sample 0 opens the first segment at elapsed 0 with or without a stamp, because start_ is its
    // time of day; the search for anchors therefore begins at sample 1.
    segments_.push_back({0, 0});
    stretches_.push_back({0, 1, 0, 0});
    for (int32_t i = nextStamp(times, 1, count_); i < count_; i = nextStamp(times, i + 1, count_)) {
        const Segment& s = segments_.back();
        const int64_t before = s.elapsed + (i - 1 - s.first);  // the sample before the anchor
        // With a start at 10:00:00 (72000) and sample 100 stamped 10:01:00 (36060 s), before is 99
        // and e is 120, so a segment {100, 120} follows. An e of 100 would have added nothing.
        const int64_t e = anchorOfDay(start_ + before, times[i]) - start_;
        if (e == before + 1) continue;  // the stamp only confirms the count
        Stretch& current = stretches_.back();
        current.highest = std::max(current.highest, before);
        // The new stretch starts with the segment pushed next, whose index is the present size;
        // its end is set after that push.
        if (e < before) stretches_.push_back({segments_.size(), segments_.size(), e, e});
        segments_.push_back({i, e});
        stretches_.back().end = segments_.size();
    }
    const Segment& last = segments_.back();
    stretches_.back().highest = last.elapsed + (count_ - 1 - last.first);
    // Sample 0 has elapsed time 0, so 0 is a true starting value for both bounds.
    lowest_ = highest_ = 0;
    for (const Stretch& s : stretches_) {
        lowest_ = std::min(lowest_, s.lowest);
        highest_ = std::max(highest_, s.highest);
    }
}

int32_t RecordingClock::segmentEnd(size_t k) const {
    return k + 1 < segments_.size() ? segments_[k + 1].first : count_;
}

int64_t RecordingClock::elapsed(int32_t sample) const {
    if (segments_.empty()) return 0;
    const auto it = std::upper_bound(segments_.begin(), segments_.end(), sample,
                                     [](int32_t i, const Segment& s) { return i < s.first; });
    // The segment found starts after the sample, so the one before it holds the sample.
    const Segment& s = it == segments_.begin() ? *it : *(it - 1);
    return s.elapsed + (sample - s.first);
}

int32_t RecordingClock::firstAtOrAfter(const Stretch& s, int64_t at) const {
    const auto begin = segments_.begin() + static_cast<std::ptrdiff_t>(s.first);
    const auto end = segments_.begin() + static_cast<std::ptrdiff_t>(s.end);
    // The last segment of the stretch that starts at or before `at`.
    auto it = std::upper_bound(begin, end, at, [](int64_t t, const Segment& g) { return t < g.elapsed; });
    if (it == begin) return begin->first;
    --it;
    const auto k = static_cast<size_t>(it - segments_.begin());
    const int32_t segmentEndSample = segmentEnd(k);
    // With segments {0, 0} and {100, 120}, a time of 110 is 110 steps into a segment of 100
    // samples. It falls in the pause, and the answer is sample 100.
    const int64_t offset = at - it->elapsed;
    // Past this segment's last sample: the next segment's first (a pause).
    if (offset >= segmentEndSample - it->first) return segmentEndSample;
    return it->first + static_cast<int32_t>(offset);
}

SampleSet RecordingClock::samplesIn(int64_t from, int64_t to) const {
    SampleSet out;
    if (to <= from) return out;
    for (const Stretch& s : stretches_) {
        // highest is a time some sample has, while `to` is left out of the interval, hence < on
        // one side and >= on the other.
        if (s.highest < from || s.lowest >= to) continue;
        // Stretches follow sample order, so the runs arrive ascending as append requires. An
        // interval wholly inside a pause gives the same sample twice, and append drops the empty
        // run.
        out.append(firstAtOrAfter(s, from), firstAtOrAfter(s, to));
    }
    return out;
}

std::vector<int32_t> RecordingClock::samplesAt(int64_t at) const {
    std::vector<int32_t> out;
    const Stretch* later = nullptr;  // the stretch with the next later start, for a time in a pause
    for (const Stretch& s : stretches_) {
        if (s.lowest <= at && at <= s.highest)
            out.push_back(firstAtOrAfter(s, at));
        else if (s.lowest > at && (!later || s.lowest < later->lowest))
            later = &s;
    }
    // Reached only when no stretch covers the time; past the last stretch there is no later one
    // and the result stays empty.
    if (out.empty() && later) out.push_back(segments_[later->first].first);
    return out;
}

std::vector<int64_t> RecordingClock::elapsedOfSamples() const {
    std::vector<int64_t> out(static_cast<size_t>(count_));
    // The segments cover samples 0 to count_ - 1 without holes, so each entry is filled without a
    // search per sample.
    for (size_t k = 0; k < segments_.size(); ++k) {
        const Segment& s = segments_[k];
        const int32_t end = segmentEnd(k);
        for (int32_t i = s.first; i < end; ++i) out[static_cast<size_t>(i)] = s.elapsed + (i - s.first);
    }
    return out;
}

}  // namespace vx31
