#include <cmath>
#include <limits>

#include "DataTestSupport.h"
#include "data/MovingAverage.h"

namespace vx31 {
namespace {

using testing::freshRecord;

// Samples given as (time, rSO2, oxHb, dxHb); dxHb defaults keep tests short.
struct In {
    int32_t time;
    float rso2, ox, dx;
};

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

std::vector<float> smoothOx(const MeasurementRecord& r) {
    return std::vector<float>(r.smoothOxHb.begin(), r.smoothOxHb.begin() + r.sampleCount);
}

TEST(MovingAverage, WorkedExamples) {
    struct Case {
        const char* name;
        std::vector<In> in;
        int n;
        std::vector<float> ox;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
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
        EXPECT_EQ(smoothOx(rec), c.ox);
    }
}

TEST(MovingAverage, Rso2LeavesOutNonPositiveNeighbours) {
    auto rec = make({{-1, 60, 1, 0}, {-1, 0, 1, 0}, {-1, 62, 1, 0}});
    applyMovingAverage(rec, 1);
    EXPECT_EQ(rec.smoothRso2[0], 60.0f);
    EXPECT_EQ(rec.smoothRso2[1], (0.0f + 60.0f + 62.0f) / 3.0f);
    EXPECT_NEAR(rec.smoothRso2[1], 40.67f, 0.01f);
    EXPECT_EQ(rec.smoothRso2[2], 62.0f);
}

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
    applyMovingAverage(rec, 2);
    EXPECT_EQ(rec.smoothOxHb[0], 1.0f / 3.0f);
}

TEST(MovingAverage, ZeroSamplesWriteNothingAndHigherIndicesStay) {
    auto rec = make({});
    rec.smoothOxHb[0] = 42.0f;
    applyMovingAverage(rec, 3);
    EXPECT_EQ(rec.smoothOxHb[0], 42.0f);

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
    auto rnd = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < count; ++i) {
        const uint32_t r = rnd() % 100;
        rec.sampleTime[i] = (i == 0 || r < 3) ? static_cast<int32_t>(rnd() % 86400) : -1;
        rec.rawOxHb[i] = r < 6 ? -1.0f : (r < 7 ? std::numeric_limits<float>::quiet_NaN() : (rnd() % 1000) / 7.0f);
        rec.rawDxHb[i] = static_cast<float>(static_cast<int>(rnd() % 1000) - 100) / 11.0f;
        rec.rawRso2[i] = r < 15 ? 0.0f : (rnd() % 10000) / 99.0f;
    }
    rec.sampleCount = count;
    for (int n = 1; n <= 30; ++n) {
        applyMovingAverage(rec, n);
        for (int i = 0; i < count; ++i) {
            float sr = -1, so = -1, sd = -1, st = -1;
            if (rec.rawOxHb[i] >= 0) {
                float sumR = rec.rawRso2[i], sumO = rec.rawOxHb[i], sumD = rec.rawDxHb[i];
                int nR = 1, m = 1;
                auto inc = [&](int k) {
                    if (rec.rawRso2[k] > 0) sumR += rec.rawRso2[k], ++nR;
                    sumO += rec.rawOxHb[k], sumD += rec.rawDxHb[k], ++m;
                };
                if (rec.sampleTime[i] == -1)
                    for (int k = i - 1; k >= std::max(0, i - n); --k) {
                        if (rec.sampleTime[k] != -1 || !(rec.rawOxHb[k] >= 0)) break;
                        inc(k);
                    }
                for (int k = i + 1; k <= std::min(count - 1, i + n); ++k) {
                    if (rec.sampleTime[k] != -1 || !(rec.rawOxHb[k] >= 0)) break;
                    inc(k);
                }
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

}  // namespace
}  // namespace vx31
