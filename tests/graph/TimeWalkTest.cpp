// SPDX-License-Identifier: Apache-2.0
// The walks go from anchor to anchor and, between anchors, from one
// multiple of the tick step to the next instead of visiting every sample;
// they must find exactly the ticks and restarts of the plain walks, also
// where the times wrap (sample 0 not an anchor), at anchors every few
// samples or thousands of samples apart, and with odd steps.

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "GraphTestSupport.h"
#include "graph/TimeWalk.h"

namespace vx31 {
namespace {

using Ticks = std::vector<std::pair<int32_t, uint32_t>>;

// The plain walk: each sample's time from its latest anchor, divided by the step.
Ticks plainTicks(const MeasurementRecord& r, const VisibleRange& range, int step) {
    Ticks out;
    const auto timeAt = [&](int32_t i) { return static_cast<uint32_t>(r.sampleTime[static_cast<size_t>(i)]); };
    int32_t a = 0;
    for (int32_t j = range.start - 1; j >= 0; --j) {
        if (r.sampleTime[static_cast<size_t>(j)] != -1) {
            a = j;
            break;
        }
    }
    uint32_t previous = timeAt(a);
    for (int32_t i = range.start; i < range.end; ++i) {
        if (r.sampleTime[static_cast<size_t>(i)] != -1) a = i;
        const uint32_t t = timeAt(a) + static_cast<uint32_t>(i - a) / 2;
        if (t % static_cast<uint32_t>(step) == 0 && t > previous) {
            previous = t;
            out.emplace_back(i, t);
        }
    }
    return out;
}

using Restarts = std::vector<std::tuple<int32_t, uint32_t, uint32_t>>;

// The plain restart walk: every sample's time, reported at each anchor.
Restarts plainRestarts(const MeasurementRecord& r, int32_t start, int32_t last) {
    Restarts out;
    const auto timeAt = [&](int32_t i) { return static_cast<uint32_t>(r.sampleTime[static_cast<size_t>(i)]); };
    int32_t a = 0;
    uint32_t p = timeAt(0);
    for (int32_t i = 0; i <= last; ++i) {
        if (r.sampleTime[static_cast<size_t>(i)] == -1) {
            p = timeAt(a) + static_cast<uint32_t>(i - a) / 2;
            continue;
        }
        if (i > start) out.emplace_back(i, p, timeAt(i));
        p = timeAt(i);
        a = i;
    }
    return out;
}

// Records of short and long runs between anchors, sample 0 an anchor or
// not (then the times start at 2^32 - 1 and wrap), and a window in them.
struct WalkCase {
    MeasurementRecord record;
    VisibleRange range;
};

WalkCase randomWalkCase(std::mt19937& rng, int round) {
    const bool longRuns = round % 4 == 3;
    const int32_t n = longRuns ? 2000 + static_cast<int32_t>(rng() % 20000) : 50 + static_cast<int32_t>(rng() % 400);
    WalkCase c{test::makeRecord(n), {}};
    MeasurementRecord& r = c.record;
    std::fill(r.sampleTime.begin(), r.sampleTime.begin() + n, -1);
    if (round % 3 != 0) test::makeAnchor(r, 0, static_cast<int32_t>(rng() % 86400));
    const int32_t every = 1 + static_cast<int32_t>(rng() % (longRuns ? 5000 : round % 2 ? 6 : 200));
    // Now and then an anchor holds a negative time (not -1): read unsigned,
    // it lies just below 2^32, and the times after it wrap to 0.
    for (int32_t i = 1; i < n; ++i) {
        if (rng() % static_cast<uint32_t>(every) != 0) continue;
        const bool nearWrap = rng() % 8 == 0;
        test::makeAnchor(r, i,
                         nearWrap ? -2 - static_cast<int32_t>(rng() % 1000) : static_cast<int32_t>(rng() % 100000));
    }
    const int32_t start = static_cast<int32_t>(rng() % static_cast<uint32_t>(n / 2));
    c.range = {start, start + 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n - start - 1)), 0};
    return c;
}

TEST(TimeWalk, TicksAreThoseOfThePlainWalk) {
    std::mt19937 rng(5);
    for (int round = 0; round < 400; ++round) {
        const WalkCase c = randomWalkCase(rng, round);
        for (int step : {1, 2, 3, 7, 10, 60, 600, 5400}) {
            Ticks walked;
            forEachTimeTick(c.record, c.range, step, [&](int32_t i, uint32_t t) { walked.emplace_back(i, t); });
            ASSERT_EQ(walked, plainTicks(c.record, c.range, step)) << "round " << round << " step " << step;
        }
    }
}

TEST(TimeWalk, TicksResumeAfterTheTimesWrap) {
    // Ticks at 20 .. 50 s, then an anchor 3 s below 2^32: its times wrap
    // before reaching a multiple of 10, and ticks resume at 60 s.
    MeasurementRecord r = test::makeRecord(1000, 10);
    test::makeAnchor(r, 100, -3);
    const VisibleRange range{0, 1000, 0};
    Ticks walked;
    forEachTimeTick(r, range, 10, [&](int32_t i, uint32_t t) { walked.emplace_back(i, t); });
    const Ticks expected = plainTicks(r, range, 10);
    EXPECT_EQ(walked, expected);
    ASSERT_GE(expected.size(), 5u);
    EXPECT_EQ(expected[4], std::make_pair(int32_t{100 + 2 * 63}, uint32_t{60}));
}

TEST(TimeWalk, RestartsAreThoseOfThePlainWalk) {
    std::mt19937 rng(9);
    for (int round = 0; round < 400; ++round) {
        const WalkCase c = randomWalkCase(rng, round);
        for (const int32_t last : {c.range.start, c.range.end - 1, c.range.end}) {
            Restarts walked;
            forEachRestart(c.record, c.range.start, last,
                           [&](int32_t i, uint32_t before, uint32_t after) { walked.emplace_back(i, before, after); });
            ASSERT_EQ(walked, plainRestarts(c.record, c.range.start, last)) << "round " << round << " last " << last;
        }
    }
}

TEST(TimeWalk, AnchorsAreFoundAcrossBlocks) {
    MeasurementRecord r = test::makeRecord(200);
    std::fill(r.sampleTime.begin(), r.sampleTime.begin() + 200, -1);
    for (const int32_t i : {0, 31, 32, 100, 199}) test::makeAnchor(r, i, 5);
    struct Case {
        int32_t from, end, next;
    } next[] = {{0, 200, 0},     {1, 200, 31},    {32, 200, 32}, {33, 200, 100},
                {101, 199, 199}, {101, 200, 199}, {33, 90, 90}};
    for (const auto& c : next) EXPECT_EQ(nextAnchor(r, c.from, c.end), c.next) << c.from << ".." << c.end;
    struct Before {
        int32_t before, last;
    } last[] = {{0, -1}, {1, 0}, {31, 0}, {32, 31}, {100, 32}, {101, 100}, {199, 100}, {200, 199}};
    for (const auto& c : last) EXPECT_EQ(lastAnchorBefore(r, c.before), c.last) << c.before;
    r.sampleTime[0] = -1;
    EXPECT_EQ(lastAnchorBefore(r, 31), -1);
}

}  // namespace
}  // namespace vx31
