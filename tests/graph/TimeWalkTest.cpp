// The time-tick walk carries each sample's time and its remainder by the
// step from sample to sample instead of dividing for every sample; it must
// find exactly the ticks of the plain walk, also where the times wrap (sample
// 0 not an anchor), at anchors every few samples and with odd steps.

#include <gtest/gtest.h>

#include <random>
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

TEST(TimeWalk, TicksAreThoseOfThePlainWalk) {
    std::mt19937 rng(5);
    for (int round = 0; round < 300; ++round) {
        const int32_t n = 50 + static_cast<int32_t>(rng() % 400);
        MeasurementRecord r = test::makeRecord(n);
        std::fill(r.sampleTime.begin(), r.sampleTime.begin() + n, -1);
        // Sample 0 an anchor or not (then the times start at 2^32 - 1 and wrap).
        if (round % 3 != 0) test::makeAnchor(r, 0, static_cast<int32_t>(rng() % 86400));
        const int32_t every = 1 + static_cast<int32_t>(rng() % (round % 2 ? 6 : 200));
        for (int32_t i = 1; i < n; ++i)
            if (rng() % static_cast<uint32_t>(every) == 0) test::makeAnchor(r, i, static_cast<int32_t>(rng() % 100000));
        const int32_t start = static_cast<int32_t>(rng() % static_cast<uint32_t>(n / 2));
        const VisibleRange range{start, start + 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n - start - 1)), 0};
        for (int step : {1, 2, 3, 7, 10, 60, 600}) {
            Ticks walked;
            forEachTimeTick(r, range, step, [&](int32_t i, uint32_t t) { walked.emplace_back(i, t); });
            ASSERT_EQ(walked, plainTicks(r, range, step)) << "round " << round << " step " << step;
        }
    }
}

}  // namespace
}  // namespace vx31
