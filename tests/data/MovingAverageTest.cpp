// SPDX-License-Identifier: Apache-2.0
#include <cmath>
#include <cstring>
#include <limits>

#include "DataTestSupport.h"
#include "data/MovingAverage.h"

namespace vx31 {
namespace {

using testing::freshRecord;

// Samples given as (time, rSO2, oxHb, dxHb); dxHb defaults keep tests short.
struct In {
    // -1 marks a sample that continues the run before it. Any other value makes the sample an
    // anchor, and no window reaches back across or into an anchor.
    int32_t time;
    // An ox that is negative or NaN makes the sample a break, whatever rso2 and dx hold.
    float rso2, ox, dx;
};

// Fills the raw arrays and leaves the smoothed ones as freshRecord made them, so a value a test
// finds there came from the smoothing or from the test itself. The raw total is not filled in
// either.
MeasurementRecord make(const std::vector<In>& in) {
    auto rec = freshRecord();
    for (size_t k = 0; k < in.size(); ++k) {
        rec.sampleTime[k] = in[k].time;
        rec.rawRso2[k] = in[k].rso2;
        rec.rawOxHb[k] = in[k].ox;
        rec.rawDxHb[k] = in[k].dx;
    }
    rec.sampleCount = static_cast<int32_t>(in.size());
    return rec;
}

// Copies the first sampleCount values and no more, so comparing with an expected vector also
// checks the count.
std::vector<float> smoothOx(const MeasurementRecord& r) {
    return std::vector<float>(r.smoothOxHb.begin(), r.smoothOxHb.begin() + r.sampleCount);
}

TEST(MovingAverage, WorkedExamples) {
    struct Case {
        const char* name;
        std::vector<In> in;
        // Half-width of the window: up to n samples on each side plus the sample itself, 2n+1 in
        // all.
        int n;
        std::vector<float> ox;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Traces: with N = 1, sample 0 has one neighbour, (1+2)/2 = 1.5, and sample 1 has two,
    // (1+2+3)/3 = 2. Next to an anchor with N = 2, the anchor walks forward, (10+1+2)/3 = 13/3,
    // but sample 1 may not walk back into it and gets (1+2+3)/3 = 2. At the restart, sample 1
    // stays at 3 because an anchor lies on each side of it.
    const Case cases[] = {
        {"N = 1 over continuation samples",
         {{-1, 60, 1, 0}, {-1, 60, 2, 0}, {-1, 60, 3, 0}, {-1, 60, 4, 0}, {-1, 60, 5, 0}},
         1,
         {1.5f, 2.0f, 3.0f, 4.0f, 4.5f}},
        {"N = 2 next to an anchor",
         {{36000, 60, 10, 0}, {-1, 60, 1, 0}, {-1, 60, 2, 0}, {-1, 60, 3, 0}},
         2,
         {13.0f / 3.0f, 2.0f, 2.0f, 2.0f}},
        {"a break sample cuts both walks",
         {{-1, 60, 1, 0}, {-1, 60, 2, 0}, {-1, -1, -1, -1}, {-1, 60, 4, 0}, {-1, 60, 6, 0}},
         1,
         {1.5f, 1.5f, -1.0f, 5.0f, 5.0f}},
        {"a NaN oxHb is a break sample", {{-1, 60, 1, 0}, {-1, 60, nan, 0}, {-1, 60, 3, 0}}, 1, {1.0f, -1.0f, 3.0f}},
        {"a restart cuts the window on both sides",
         {{100, 60, 1, 0}, {-1, 60, 3, 0}, {200, 60, 10, 0}, {-1, 60, 20, 0}},
         5,
         {2.0f, 3.0f, 15.0f, 20.0f}},
        {"negative dxHb still takes part", {{-1, 60, 1, -1}, {-1, 60, 2, 0.5f}}, 1, {1.5f, 1.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = make(c.in);
        applyMovingAverage(rec, c.n);
        // The comparison is exact. It can be, since a break sample is written as -1 and not as
        // NaN, which would never compare equal.
        EXPECT_EQ(smoothOx(rec), c.ox);
    }
}

// A neighbour with rSO2 of zero or less adds neither to the sum nor to the count, so sample 0
// stays 60/1. The sample's own value takes part even when it is zero: sample 1 gives (0+60+62)/3.
TEST(MovingAverage, Rso2LeavesOutNonPositiveNeighbours) {
    auto rec = make({{-1, 60, 1, 0}, {-1, 0, 1, 0}, {-1, 62, 1, 0}});
    applyMovingAverage(rec, 1);
    EXPECT_EQ(rec.smoothRso2[0], 60.0f);
    EXPECT_EQ(rec.smoothRso2[1], (0.0f + 60.0f + 62.0f) / 3.0f);
    EXPECT_NEAR(rec.smoothRso2[1], 40.67f, 0.01f);
    EXPECT_EQ(rec.smoothRso2[2], 62.0f);
}

// The total comes from the two smoothed values, not from smoothing a raw total, which make never
// sets. Sample 0 has dxHb (0.7-0.3)/2 = 0.2 and oxHb (0.1+0.2)/2 = 0.15, so about 0.35.
TEST(MovingAverage, ToHbIsTheSumOfTheSmoothedValues) {
    auto rec = make({{-1, 60, 0.1f, 0.7f}, {-1, 60, 0.2f, -0.3f}, {10, 60, 0.3f, 0.3f}});
    applyMovingAverage(rec, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rec.smoothToHb[i], rec.smoothDxHb[i] + rec.smoothOxHb[i]) << i;
    // The lone anchor keeps its raw values.
    EXPECT_EQ(rec.smoothOxHb[2], 0.3f);
    EXPECT_EQ(rec.smoothDxHb[2], 0.3f);
}

TEST(MovingAverage, SumsAreRoundedToSinglePrecisionAtEveryAddition) {
    // 1 + 4e-8 + 4e-8 is 1 in single precision; in double the mean would round up.
    auto rec = make({{-1, 60, 1.0f, 0}, {-1, 60, 4e-8f, 0}, {-1, 60, 4e-8f, 0}});
    // Half the distance from 1 to the next float is about 6e-8. Each 4e-8 added alone is therefore
    // rounded away, while the two together, 8e-8, would not be. The result shows whether an
    // implementation gathers in a wider type.
    applyMovingAverage(rec, 2);
    EXPECT_EQ(rec.smoothOxHb[0], 1.0f / 3.0f);
}

TEST(MovingAverage, ZeroSamplesWriteNothingAndHigherIndicesStay) {
    auto rec = make({});
    rec.smoothOxHb[0] = 42.0f;
    applyMovingAverage(rec, 3);
    EXPECT_EQ(rec.smoothOxHb[0], 42.0f);

    // A half-width of 30 on two samples: both walks must stop at the ends of the record, and index
    // 2, just past the count, must keep its mark.
    rec = make({{-1, 60, 1, 0}, {-1, 60, 3, 0}});
    rec.smoothOxHb[2] = 42.0f;
    applyMovingAverage(rec, 30);
    EXPECT_EQ(rec.smoothOxHb[2], 42.0f);
}

TEST(MovingAverage, MatchesAStraightforwardWalkOnAMixedSeries) {
    // A long series with anchors, breaks, zero rSO2 and NaN, compared with a
    // direct transcription of the rules for every half-width.
    auto rec = freshRecord();
    const int count = 3000;
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps by definition, so the series is the same on each run and platform.
    // The shift drops the low bits, which repeat after short periods in this kind of generator.
    auto rnd = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < count; ++i) {
        // One draw settles several properties: 0 to 2 gives an anchor that is also a break, 3 to 5
        // a plain break, 6 a NaN, and 7 to 14 a valid oxHb with zero rSO2.
        const uint32_t r = rnd() % 100;
        rec.sampleTime[i] = (i == 0 || r < 3) ? static_cast<int32_t>(rnd() % 86400) : -1;
        rec.rawOxHb[i] = r < 6 ? -1.0f : (r < 7 ? std::numeric_limits<float>::quiet_NaN() : (rnd() % 1000) / 7.0f);
        // The cast to int comes before the subtraction, as an unsigned 50 - 100 would wrap to a
        // huge number instead of giving -50.
        rec.rawDxHb[i] = static_cast<float>(static_cast<int>(rnd() % 1000) - 100) / 11.0f;
        rec.rawRso2[i] = r < 15 ? 0.0f : (rnd() % 10000) / 99.0f;
    }
    rec.sampleCount = count;
    for (int n = 1; n <= 30; ++n) {
        applyMovingAverage(rec, n);
        for (int i = 0; i < count; ++i) {
            float sr = -1, so = -1, sd = -1, st = -1;
            // Written as >= 0 so that NaN fails it too; both kinds of break keep -1 in all four
            // results.
            if (rec.rawOxHb[i] >= 0) {
                float sumR = rec.rawRso2[i], sumO = rec.rawOxHb[i], sumD = rec.rawDxHb[i];
                // rSO2 needs its own count because its neighbours can be left out while their oxHb
                // and dxHb still count.
                int nR = 1, m = 1;
                auto inc = [&](int k) {
                    if (rec.rawRso2[k] > 0) sumR += rec.rawRso2[k], ++nR;
                    sumO += rec.rawOxHb[k], sumD += rec.rawDxHb[k], ++m;
                };
                // An anchor takes no backward walk. The order, nearest neighbour backward first
                // and then forward, is part of the rules: float sums depend on it and the checks
                // below are exact.
                if (rec.sampleTime[i] == -1)
                    for (int k = i - 1; k >= std::max(0, i - n); --k) {
                        if (rec.sampleTime[k] != -1 || !(rec.rawOxHb[k] >= 0)) break;
                        inc(k);
                    }
                for (int k = i + 1; k <= std::min(count - 1, i + n); ++k) {
                    if (rec.sampleTime[k] != -1 || !(rec.rawOxHb[k] >= 0)) break;
                    inc(k);
                }
                // Without a counted neighbour the raw value is passed on as it is.
                sr = nR > 1 ? sumR / nR : rec.rawRso2[i];
                so = m > 1 ? sumO / m : rec.rawOxHb[i];
                sd = m > 1 ? sumD / m : rec.rawDxHb[i];
                st = sd + so;
            }
            ASSERT_EQ(rec.smoothRso2[i], sr) << n << " " << i;
            ASSERT_EQ(rec.smoothOxHb[i], so) << n << " " << i;
            ASSERT_EQ(rec.smoothDxHb[i], sd) << n << " " << i;
            ASSERT_EQ(rec.smoothToHb[i], st) << n << " " << i;
        }
    }
}

// Every lane kernel against the scalar reference, bit for bit, on random
// records and on hostile ones: NaN and infinite values in every channel,
// negative and -0.0 values, anchors every few samples, lengths that are no
// multiple of the lane count, and every half-width.
TEST(MovingAverage, LaneKernelsGiveTheBitsOfTheScalarReference) {
    struct Series {
        const char* name;
        int anchorEvery;   // 0: random anchors
        int breakPercent;  // share of break samples
        bool hostileValues;
    };
    // An anchorEvery of 1 << 30 is larger than any length used, so the modulo is zero at sample 0
    // alone. A plain 0 would select random anchors instead.
    const Series series[] = {
        {"random, rare anchors and breaks", 0, 5, false},           {"anchors every 3 samples", 3, 5, true},
        {"anchors every 7 samples, many breaks", 7, 30, true},      {"hostile values, random anchors", 0, 10, true},
        {"no anchor after sample 0, no breaks", 1 << 30, 0, false},
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int lengths[] = {1, 2, 7, 9, 31, 63, 65, 100, 1003};
    uint32_t seed = 777;
    auto rnd = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    // Ten of sixteen draws keep the usual value. Infinity and -0.0 both pass the >= 0 test as oxHb
    // and so enter the sums, whereas a negated positive oxHb becomes a break. 1e30 swallows
    // ordinary values in a sum but does not overflow over 61 samples.
    auto hostile = [&](float usual) {
        switch (rnd() % 16) {
            case 0:
                return nan;
            case 1:
                return inf;
            case 2:
                return -0.0f;
            case 3:
                return 0.0f;
            case 4:
                return -usual;
            case 5:
                return 1e30f;
            default:
                return usual;
        }
    };
    // Compares bit patterns, since as floats NaN differs from itself and -0.0 equals 0.0.
    auto bits = [](const SampleArray<float>& v, int count) {
        std::vector<uint32_t> out(static_cast<size_t>(count));
        std::memcpy(out.data(), v.data(), out.size() * sizeof(uint32_t));
        return out;
    };
    for (const auto kernel : {SmoothingKernel::Sse2, SmoothingKernel::Avx2}) {
        // A kernel that cannot run here is passed over without failing the test.
        if (!smoothingKernelAvailable(kernel)) continue;
        for (const auto& s : series) {
            for (const int count : lengths) {
                auto rec = freshRecord();
                for (int i = 0; i < count; ++i) {
                    const uint32_t r = rnd() % 100;
                    const bool anchor = i == 0 || (s.anchorEvery ? i % s.anchorEvery == 0 : r < 3);
                    rec.sampleTime[i] = anchor ? static_cast<int32_t>(rnd() % 86400) : -1;
                    float ox = (rnd() % 1000) / 7.0f,
                          dx = static_cast<float>(static_cast<int>(rnd() % 1000) - 300) / 11.0f;
                    float rso2 = (rnd() % 10000) / 99.0f;
                    if (s.hostileValues) ox = hostile(ox), dx = hostile(dx), rso2 = hostile(rso2);
                    // Comes after the hostile values so that the share of breaks holds whatever
                    // they drew.
                    if (static_cast<int>(rnd() % 100) < s.breakPercent) ox = rnd() % 2 ? -1.0f : nan;
                    rec.rawOxHb[i] = ox;
                    rec.rawDxHb[i] = dx;
                    rec.rawRso2[i] = rso2;
                }
                rec.sampleCount = count;
                for (int n = 1; n <= 30; ++n) {
                    SCOPED_TRACE(::testing::Message() << s.name << ", " << count << " samples, N = " << n << ", kernel "
                                                      << static_cast<int>(kernel));
                    // Copied before either run, so both kernels start from the same raw values.
                    auto lanes = rec;
                    applyMovingAverageWith(rec, n, SmoothingKernel::Scalar);
                    applyMovingAverageWith(lanes, n, kernel);
                    ASSERT_EQ(bits(lanes.smoothRso2, count), bits(rec.smoothRso2, count));
                    ASSERT_EQ(bits(lanes.smoothOxHb, count), bits(rec.smoothOxHb, count));
                    ASSERT_EQ(bits(lanes.smoothDxHb, count), bits(rec.smoothDxHb, count));
                    ASSERT_EQ(bits(lanes.smoothToHb, count), bits(rec.smoothToHb, count));
                }
            }
        }
    }
}

}  // namespace
}  // namespace vx31

namespace vx31 {
namespace {

// The fault guarded: a moving-average choice recorded by the box but applied
// only by another handler, so a drawing could show arrays made with the old
// N; and the reverse, smoothing 170,000 samples again on every redraw.
TEST(MovingAverage, EnsureSmoothsAgainOnlyForAnotherN) {
    auto rec = make({{-1, 60, 1, 0}, {-1, 60, 2, 0}, {-1, 60, 3, 0}, {-1, 60, 4, 0}, {-1, 60, 5, 0}});
    EXPECT_EQ(rec.smoothedWith, 0);  // a fresh record holds no average
    applyMovingAverage(rec, 2);
    EXPECT_EQ(rec.smoothedWith, 2);
    rec.smoothOxHb[0] = -7.0f;  // a mark that only a new smoothing overwrites
    ensureMovingAverage(rec, 2);
    EXPECT_EQ(rec.smoothOxHb[0], -7.0f);
    // The mark at index 0 survived the call with the same N. With another N all samples are made
    // anew, and index 0 becomes (1+2)/2 = 1.5.
    ensureMovingAverage(rec, 1);
    EXPECT_EQ(rec.smoothedWith, 1);
    EXPECT_EQ(smoothOx(rec), (std::vector<float>{1.5f, 2.0f, 3.0f, 4.0f, 4.5f}));
}

TEST(MovingAverage, NewRoomForgetsTheAverage) {
    auto rec = make({{-1, 60, 1, 0}, {-1, 60, 2, 0}});
    applyMovingAverage(rec, 3);
    // One more than the present capacity, so the arrays really have to grow.
    ASSERT_TRUE(rec.growCapacityKeeping(static_cast<uint32_t>(rec.capacity) + 1));
    EXPECT_EQ(rec.smoothedWith, 0);
    // Smooths again first; otherwise the zero after initialise could be left over from the growth.
    applyMovingAverage(rec, 3);
    rec.initialise();
    EXPECT_EQ(rec.smoothedWith, 0);
}

}  // namespace
}  // namespace vx31
