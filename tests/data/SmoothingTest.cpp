// SPDX-License-Identifier: Apache-2.0
// The moving average as one value: the box's range is 1..30 with 1 the raw
// values (there is no 0 for them any more), and a file names the filter by
// its full window, 2N+1 samples.

#include <gtest/gtest.h>

#include "data/Smoothing.h"

namespace vx31 {
namespace {

TEST(Smoothing, TheBoxRangeHasOneRawValueAndNamesTheFullWindow) {
    EXPECT_FALSE(Smoothing::of(0)) << "0 meant the raw values once; only the option parser may still take it";
    EXPECT_FALSE(Smoothing::of(31));
    EXPECT_EQ(Smoothing::clamped(0), Smoothing{});
    EXPECT_EQ(Smoothing::clamped(99).n(), Smoothing::kMax);
    struct Case {
        int n;
        bool smoothed;
        const char* prefiltering;
    };
    for (const Case& c : {Case{1, false, "none"}, Case{2, true, "moving average 5 samples centred"},
                          Case{30, true, "moving average 61 samples centred"}}) {
        const Smoothing s = *Smoothing::of(c.n);
        EXPECT_EQ(s.smoothed(), c.smoothed) << c.n;
        EXPECT_EQ(smoothingPrefiltering(s), c.prefiltering) << c.n;
    }
}

TEST(Smoothing, TheRawValuesReadTheRawArraysAndAnyOtherTheSmoothedOnes) {
    MeasurementRecord r;
    r.initialise();
    EXPECT_EQ(valuesOf(r, Smoothing{}).rso2, r.rawRso2.data());
    EXPECT_EQ(valuesOf(r, Smoothing{}).toHb, r.rawToHb.data());
    EXPECT_EQ(valuesOf(r, *Smoothing::of(2)).rso2, r.smoothRso2.data());
    EXPECT_EQ(valuesOf(r, *Smoothing::of(2)).oxHb, r.smoothOxHb.data());
}

}  // namespace
}  // namespace vx31
