// SPDX-License-Identifier: Apache-2.0
// The run writer takes the points of a column together (addColumn) as the
// trace hands them over; what it draws must be what the points added one by
// one draw, call for call.

#include <gtest/gtest.h>

#include <random>

#include "graph/PolylineBuffer.h"
#include "platform/testing/RecordingSurface.h"

namespace vx31 {
namespace {

struct Stretch {
    bool begin;  // starts a new run (an anchor) instead of continuing
    std::vector<int> xs, ys;
};

// Runs whose columns hold from one to a thousand points, y in a narrow band
// so that extremes repeat; with `backwards` the columns also step back.
std::vector<Stretch> randomRuns(uint64_t seed, bool backwards) {
    std::mt19937_64 rng(seed);
    std::vector<Stretch> out;
    int x = 10;
    for (int s = 0; s < 40; ++s) {
        Stretch st;
        st.begin = rng() % 4 == 0;
        const int points = 1 + static_cast<int>(rng() % 3000);
        int left = 0;
        for (int k = 0; k < points; ++k) {
            if (left == 0) {
                left = 1 + static_cast<int>(rng() % (rng() % 2 ? 1000 : 3));
                x += backwards && rng() % 3 == 0 ? -static_cast<int>(rng() % 5) : static_cast<int>(rng() % 3);
            }
            --left;
            st.xs.push_back(x);
            st.ys.push_back(300 + static_cast<int>(rng() % 40) - 20);
        }
        out.push_back(std::move(st));
    }
    return out;
}

std::vector<DrawOp> drawOneByOne(const std::vector<Stretch>& runs, bool aggregate) {
    RecordingSurface surface(2000, 1000);
    PolylineBuffer buffer;
    RunWriter run(surface, buffer, aggregate);
    for (const auto& st : runs) {
        for (size_t k = 0; k < st.xs.size(); ++k) {
            const Point p{st.xs[k], st.ys[k]};
            if (k == 0 && st.begin)
                run.begin(p);
            else
                run.add(p);
        }
    }
    run.end();
    return surface.ops;
}

std::vector<DrawOp> drawTogether(const std::vector<Stretch>& runs, bool aggregate, uint64_t seed) {
    std::mt19937_64 rng(seed);
    RecordingSurface surface(2000, 1000);
    PolylineBuffer buffer;
    RunWriter run(surface, buffer, aggregate);
    for (const auto& st : runs) {
        size_t k = 0;
        if (st.begin) {
            run.begin({st.xs[0], st.ys[0]});
            k = 1;
        }
        // Pieces of the stretches of one column, cut at random.
        while (k < st.xs.size()) {
            size_t n = 1;
            const size_t most = 1 + static_cast<size_t>(rng() % 300);
            while (n < most && k + n < st.xs.size() && st.xs[k + n] == st.xs[k]) ++n;
            run.addColumn(st.xs[k], st.ys.data() + k, n);
            k += n;
        }
    }
    run.end();
    return surface.ops;
}

TEST(RunWriter, PointsAddedTogetherDrawWhatTheyDrawOneByOne) {
    for (const bool aggregate : {true, false}) {
        for (const bool backwards : {false, true}) {
            for (uint64_t seed = 1; seed <= 6; ++seed) {
                SCOPED_TRACE(testing::Message()
                             << "aggregate " << aggregate << " backwards " << backwards << " seed " << seed);
                const auto runs = randomRuns(seed, backwards);
                const auto expected = drawOneByOne(runs, aggregate);
                const auto got = drawTogether(runs, aggregate, seed * 7);
                ASSERT_EQ(got.size(), expected.size());
                for (size_t k = 0; k < got.size(); ++k) {
                    EXPECT_EQ(got[k].kind, expected[k].kind) << k;
                    EXPECT_EQ(got[k].points, expected[k].points) << k;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vx31
