// SPDX-License-Identifier: Apache-2.0
#include "graph/TimeWalk.h"

#include <algorithm>

namespace vx31 {

namespace {
uint32_t timeAt(const MeasurementRecord& r, int32_t i) {
    return static_cast<uint32_t>(r.sampleTime[static_cast<size_t>(i)]);
}
}  // namespace

int32_t nextAnchor(const MeasurementRecord& r, int32_t from, int32_t end) {
    const int32_t* times = r.sampleTime.data();
    int32_t i = from;
    // Blocks tested without a branch per sample, which the compiler turns
    // into vector compares.
    constexpr int32_t kBlock = 32;
    for (; i + kBlock <= end; i += kBlock) {
        int anchors = 0;
        for (int32_t k = 0; k < kBlock; ++k) anchors |= times[i + k] != -1;
        if (anchors) break;
    }
    while (i < end && times[i] == -1) ++i;
    return i;
}

int32_t lastAnchorBefore(const MeasurementRecord& r, int32_t before) {
    const int32_t* times = r.sampleTime.data();
    int32_t i = before;  // anchors are looked for below i
    constexpr int32_t kBlock = 32;
    for (; i - kBlock >= 0; i -= kBlock) {
        int anchors = 0;
        for (int32_t k = 1; k <= kBlock; ++k) anchors |= times[i - k] != -1;
        if (anchors) break;
    }
    while (i > 0 && times[i - 1] == -1) --i;
    return i - 1;
}

AnchorList::AnchorList(const MeasurementRecord& r, int32_t from, int32_t end)
    : from_(from), end_(std::max(from, end)), before_(lastAnchorBefore(r, from)) {
    for (int32_t i = nextAnchor(r, from_, end_); i < end_; i = nextAnchor(r, i + 1, end_)) anchors_.push_back(i);
}

int32_t AnchorList::next(int32_t i) const {
    const auto it = std::lower_bound(anchors_.begin(), anchors_.end(), i);
    return it == anchors_.end() ? end_ : *it;
}

// The time of sample i is t = timeAt(a) + (i - a) / 2 after the latest
// anchor a (sample 0 when there is none), in unsigned arithmetic. A tick
// falls on a sample whose t is a multiple of the step and later than the
// last tick's, which is the first sample with that t. So rather than
// visiting every sample, the walk goes from anchor to anchor and, between
// them, from one multiple of the step to the next: a whole week has over a
// million samples and a few dozen ticks.
void forEachTimeTick(const MeasurementRecord& r, const AnchorList& anchors, const VisibleRange& range, int step,
                     const std::function<void(int32_t, uint32_t)>& tick) {
    if (range.start < 0 || range.end <= range.start || step <= 0) return;
    int32_t a = anchors.before() < 0 ? 0 : anchors.before();
    uint32_t previous = timeAt(r, a);
    const auto ustep = static_cast<uint64_t>(step);
    int32_t s = range.start;  // the segment s .. b - 1 runs on anchor a
    if (anchors.next(s) == s) a = s;
    while (s < range.end) {
        const int32_t b = std::min(anchors.next(s + 1), range.end);
        const uint32_t base = timeAt(r, a);
        // Half-second steps d = (i - a) / 2 from the segment's first sample
        // to its last; t = base + d wraps past 2^32 - 1 back to 0.
        const auto d0 = static_cast<uint32_t>(s - a) / 2, d1 = static_cast<uint32_t>(b - 1 - a) / 2;
        const uint32_t t0 = base + d0;
        const uint64_t count = static_cast<uint64_t>(d1 - d0) + 1;  // times in the segment
        const uint64_t wrap = (uint64_t{1} << 32) - t0;             // the k at which t is 0 again
        // The k-th time of the segment is t0 + k, first at sample a + 2d
        // (or s itself).
        auto candidate = [&](uint64_t k) {
            const uint64_t d = d0 + k;
            const uint32_t t = base + static_cast<uint32_t>(d);
            if (t <= previous) return;
            previous = t;
            tick(static_cast<int32_t>(std::max<int64_t>(s, a + 2 * static_cast<int64_t>(d))), t);
        };
        // Multiples of the step up to the wrap, then counted afresh from 0.
        for (uint64_t k = (ustep - t0 % ustep) % ustep; k < std::min(count, wrap); k += ustep) candidate(k);
        for (uint64_t k = wrap; k < count; k += ustep) candidate(k);
        s = b;
        a = b;
    }
}

void forEachTimeTick(const MeasurementRecord& r, const VisibleRange& range, int step,
                     const std::function<void(int32_t, uint32_t)>& tick) {
    if (range.start < 0 || range.end <= range.start || step <= 0) return;
    forEachTimeTick(r, AnchorList(r, range.start, range.end), range, step, tick);
}

void forEachRestart(const MeasurementRecord& r, const AnchorList& anchors, int32_t start, int32_t last,
                    const std::function<void(int32_t, uint32_t, uint32_t)>& restart) {
    if (start < 0 || last < start) return;
    // The time of sample j before anchor i is timeAt(a) + (j - a) / 2 after
    // the anchor a before it (sample 0 when there is none).
    int32_t a = anchors.before() < 0 ? 0 : anchors.before();
    for (int32_t i = anchors.next(start); i <= last && i < anchors.end(); i = anchors.next(i + 1)) {
        if (i != start) restart(i, timeAt(r, a) + static_cast<uint32_t>(i - 1 - a) / 2, timeAt(r, i));
        a = i;
    }
}

void forEachRestart(const MeasurementRecord& r, int32_t start, int32_t last,
                    const std::function<void(int32_t, uint32_t, uint32_t)>& restart) {
    if (start < 0 || last < start) return;
    forEachRestart(r, AnchorList(r, start, last + 1), start, last, restart);
}

RestartRows::RestartRows(int textUnit, RestartRowPolicy policy) : distance_(9 * textUnit + 22), policy_(policy) {
    policy_.fallbackRows = std::clamp(policy_.fallbackRows, 1, 8);
    slot_.fill(-12 - 9 * textUnit);
}

int RestartRows::place(int x) {
    for (int r = 0; r < 8; ++r) {
        if (x > slot_[static_cast<size_t>(r)] + distance_) {
            slot_[static_cast<size_t>(r)] = x;
            if (policy_.afterPreviousLabel) row_ = r;
            return r;
        }
    }
    row_ = (row_ + 1) % policy_.fallbackRows;
    slot_[static_cast<size_t>(row_)] = x;
    return row_;
}

std::u16string formatRestart(uint32_t before, uint32_t after) {
    return formatClock(before) + u"→" + formatClock(after);
}

}  // namespace vx31
