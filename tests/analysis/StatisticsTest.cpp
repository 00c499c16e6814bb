// SPDX-License-Identifier: Apache-2.0
// The desaturation measures on shapes whose answers are known by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "analysis/Statistics.h"
#include "data/MovingAverage.h"

namespace vx31 {
namespace {

// A record built sample by sample, starting at 10:00:00 unless told.
class Recording {
public:
    explicit Recording(int32_t startSeconds = 10 * 3600) {
        r.initialise();
        next_ = startSeconds;
    }
    // One sample; the first one (and one after restart()) is an anchor.
    Recording& add(float rso2, float ox = 1.0f, float dx = 0.4f) {
        const auto k = slot();
        r.sampleTime[k] = next_;
        next_ = -1;
        r.rawRso2[k] = rso2;
        r.rawOxHb[k] = ox;
        r.rawDxHb[k] = dx;
        r.rawToHb[k] = ox + dx;
        return *this;
    }
    Recording& repeat(int count, float rso2) {
        for (int k = 0; k < count; ++k) add(rso2);
        return *this;
    }
    Recording& pause(int count) {
        for (int k = 0; k < count; ++k) {
            const auto i = slot();
            r.sampleTime[i] = -1;
            r.rawRso2[i] = r.rawOxHb[i] = r.rawDxHb[i] = r.rawToHb[i] = -1.0f;
        }
        return *this;
    }
    // The next sample is a new time stamp at this time of day.
    Recording& restart(int32_t seconds) {
        next_ = seconds;
        return *this;
    }
    // The straight dip 60 -> 40 -> 60 over 200 s: 401 samples, value
    // 40 + 0.1 * |k - 200| at sample k.
    Recording& linearDip() {
        for (int k = 0; k <= 400; ++k) add(static_cast<float>(40.0 + 0.1 * std::abs(k - 200)));
        return *this;
    }
    MeasurementStatistics stats(StatisticsSettings s = {}) const { return computeStatistics(r, whole(), s); }
    SampleInterval whole() const { return {0, r.sampleCount}; }

    MeasurementRecord r;

private:
    size_t slot() {
        r.growCapacityKeeping(static_cast<uint32_t>(r.sampleCount + 1));
        return static_cast<size_t>(r.sampleCount++);
    }
    int32_t next_;
};

constexpr int32_t kTen = 2 * 10 * 3600;  // 10:00:00 in half seconds

TEST(Statistics, StraightDipBelowThresholdAndBelowTheDropFromBaseline) {
    Recording rec;
    rec.repeat(600, 60.0f).linearDip().repeat(100, 60.0f);  // 300 s of baseline first
    const MeasurementStatistics s = rec.stats();

    EXPECT_EQ(s.samples, 1101);
    EXPECT_DOUBLE_EQ(s.seconds, 550.5);
    ASSERT_TRUE(s.baseline.has_value());
    EXPECT_DOUBLE_EQ(*s.baseline, 60.0);

    // Below 50 %: k = 101 .. 299, 199 samples.
    EXPECT_DOUBLE_EQ(s.threshold.level, 50.0);
    EXPECT_DOUBLE_EQ(s.threshold.seconds, 99.5);
    EXPECT_NEAR(s.threshold.areaPercentSeconds, 500.0, 1e-3);
    EXPECT_NEAR(s.threshold.areaPercentMinutes, 500.0 / 60.0, 1e-4);
    ASSERT_EQ(s.threshold.events.size(), 1u);
    const DesaturationEvent& e = s.threshold.events[0];
    EXPECT_EQ(e.firstSample, 701);
    EXPECT_EQ(e.endSample, 900);
    EXPECT_EQ(e.startOfDayHalfSeconds, kTen + 701);  // 10:05:50.5
    EXPECT_EQ(e.endOfDayHalfSeconds, kTen + 900);    // 10:07:30
    EXPECT_EQ(e.startElapsedHalfSeconds, 701);
    EXPECT_EQ(e.endElapsedHalfSeconds, 900);
    EXPECT_DOUBLE_EQ(e.seconds, 99.5);
    EXPECT_FLOAT_EQ(e.nadir, 40.0f);
    EXPECT_NEAR(e.areaPercentSeconds, 500.0, 1e-3) << "the only event holds the level's whole area";

    // Drop of 20 % from 60: level 48, k = 121 .. 279.
    ASSERT_TRUE(s.drop.has_value());
    EXPECT_DOUBLE_EQ(s.dropPercent, 20.0);
    EXPECT_DOUBLE_EQ(s.drop->level, 48.0);
    EXPECT_DOUBLE_EQ(s.drop->seconds, 79.5);
    EXPECT_NEAR(s.drop->areaPercentSeconds, 320.0, 1e-3);
    ASSERT_EQ(s.drop->events.size(), 1u);
    EXPECT_DOUBLE_EQ(s.drop->events[0].seconds, 79.5);

    EXPECT_EQ(s.rso2.valid, 1101);
    EXPECT_DOUBLE_EQ(s.rso2.share.value_or(-1), 1.0);
    EXPECT_FLOAT_EQ(s.rso2.min, 40.0f);
    EXPECT_FLOAT_EQ(s.rso2.max, 60.0f);
    EXPECT_FLOAT_EQ(s.toHb.mean, 1.4f);
}

// A square dip to 45 % between plateaus of 60 %: the time below is exactly
// its length, the area its depth times its length, and it is an event when
// it lasts the minimum event length.
TEST(Statistics, SquareDipCountsAsAnEventOnlyFromTheMinimumLength) {
    struct Case {
        int samples;
        double minEvent;
        size_t events;
    };
    for (const Case c : {Case{60, 15.0, 1}, Case{30, 15.0, 1}, Case{29, 15.0, 0}, Case{29, 14.5, 1}, Case{1, 0.0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.samples << " samples, minimum " << c.minEvent << " s");
        Recording rec;
        rec.repeat(600, 60.0f).repeat(c.samples, 45.0f).repeat(20, 60.0f);
        StatisticsSettings set;
        set.minEventSeconds = c.minEvent;
        const MeasurementStatistics s = rec.stats(set);
        EXPECT_DOUBLE_EQ(s.threshold.seconds, 0.5 * c.samples);
        EXPECT_DOUBLE_EQ(s.threshold.areaPercentSeconds, 5.0 * 0.5 * c.samples);
        EXPECT_EQ(s.threshold.events.size(), c.events);
        EXPECT_DOUBLE_EQ(s.drop->areaPercentSeconds, 3.0 * 0.5 * c.samples);
        EXPECT_EQ(s.drop->events.size(), c.events);
    }
}

// Whatever cuts a run — a pause, a restart, a sample without rSO2 — gives
// two runs, and the cut samples are no time below.
TEST(Statistics, PausesRestartsAndMissingRso2CutARunAndAreNoData) {
    struct Case {
        const char* what;
        void (*cut)(Recording&);
        int64_t rso2Valid, oxValid;
    };
    const Case cases[] = {
        {"pause", [](Recording& r) { r.pause(10); }, 600 + 80, 600 + 80},
        {"rSO2 of 0", [](Recording& r) { r.repeat(10, 0.0f); }, 600 + 80, 600 + 90},
        {"rSO2 of 0.01", [](Recording& r) { r.repeat(10, 0.01f); }, 600 + 80, 600 + 90},
        {"restart", [](Recording& r) { r.restart(10 * 3600 + 400).repeat(10, 45.0f); }, 600 + 90, 600 + 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recording rec;
        rec.repeat(600, 60.0f).repeat(40, 45.0f);
        c.cut(rec);
        rec.repeat(40, 45.0f);
        const MeasurementStatistics s = rec.stats();
        EXPECT_EQ(s.rso2.valid, c.rso2Valid);
        EXPECT_EQ(s.oxHb.valid, c.oxValid);
        EXPECT_NEAR(s.rso2.share.value_or(-1), static_cast<double>(c.rso2Valid) / 690.0, 1e-12);
        EXPECT_DOUBLE_EQ(s.threshold.seconds, 0.5 * static_cast<double>(c.rso2Valid - 600));
        EXPECT_FLOAT_EQ(s.rso2.min, 45.0f) << "no missing value is a minimum";
        ASSERT_EQ(s.threshold.events.size(), 2u);
        EXPECT_EQ(s.threshold.events[0].endSample, 640);
        EXPECT_EQ(s.threshold.events[1].firstSample, c.rso2Valid == 690 ? 640 : 650);
        EXPECT_EQ(s.threshold.events[1].endSample, 690);
    }
}

TEST(Statistics, RestartTimesAndMidnightGiveUnwrappedTimesOfDay) {
    Recording rec(23 * 3600 + 59 * 60 + 50);  // 23:59:50
    rec.repeat(60, 45.0f);                    // 23:59:50 .. 00:00:20
    rec.restart(5 * 60).repeat(40, 45.0f);    // 00:05:00 .. 00:05:20
    const MeasurementStatistics s = rec.stats();
    const int64_t start = 2 * (23 * 3600 + 59 * 60 + 50);
    ASSERT_EQ(s.threshold.events.size(), 2u);
    EXPECT_EQ(s.threshold.events[0].startOfDayHalfSeconds, start);
    EXPECT_EQ(s.threshold.events[0].endOfDayHalfSeconds, start + 60);  // 24:00:20
    EXPECT_EQ(s.threshold.events[1].startOfDayHalfSeconds, 2 * (24 * 3600 + 5 * 60));
    EXPECT_EQ(s.threshold.events[1].startElapsedHalfSeconds, 2 * (5 * 60 + 10));
    EXPECT_EQ(s.endOfDayHalfSeconds, 2 * (24 * 3600 + 5 * 60 + 20));
}

// Smoothing with N = 2 (five samples) rounds the square dip's edges: its
// first and last samples average to 51 %, no longer below 50 %.
TEST(Statistics, MovingAverageValuesAreUsedWhenAsked) {
    Recording rec;
    rec.repeat(600, 60.0f).repeat(60, 45.0f).repeat(20, 60.0f);
    applyMovingAverage(rec.r, 2);
    StatisticsSettings set;
    EXPECT_DOUBLE_EQ(rec.stats(set).threshold.seconds, 30.0);
    set.smoothing = *Smoothing::of(2);
    const MeasurementStatistics s = rec.stats(set);
    EXPECT_DOUBLE_EQ(s.threshold.seconds, 29.0);
    // Inside: 48, 45 x 54, 48 -> (2 * 2 + 56 * 5) * 0.5.
    EXPECT_DOUBLE_EQ(s.threshold.areaPercentSeconds, 142.0);
    EXPECT_FLOAT_EQ(s.rso2.min, 45.0f);
    EXPECT_FLOAT_EQ(s.rso2.max, 60.0f);
}

TEST(Statistics, BaselineComesFromItsIntervalOfTheWholeRecord) {
    Recording rec;
    rec.repeat(600, 70.0f).repeat(600, 60.0f).linearDip();
    StatisticsSettings set;
    MeasurementStatistics s = rec.stats(set);
    EXPECT_DOUBLE_EQ(*s.baseline, 70.0);
    EXPECT_DOUBLE_EQ(s.drop->level, 56.0);

    set.baselineFromSeconds = 300.0;
    set.baselineToSeconds = 600.0;
    s = computeStatistics(rec.r, {1200, 1601}, set);  // the dip alone: same baseline source
    EXPECT_DOUBLE_EQ(*s.baseline, 60.0);
    EXPECT_DOUBLE_EQ(s.drop->level, 48.0);
    EXPECT_DOUBLE_EQ(s.drop->seconds, 79.5);

    set.baselineFromSeconds = 299.5;  // one sample of 70 joins 600 of 60
    EXPECT_NEAR(*rec.stats(set).baseline, (70.0 + 600 * 60.0) / 601.0, 1e-9);

    set.baselineFromSeconds = 2000.0;
    set.baselineToSeconds = 3000.0;  // past the end: no baseline, no drop level
    s = rec.stats(set);
    EXPECT_FALSE(s.baseline.has_value());
    EXPECT_FALSE(s.drop.has_value());
    EXPECT_DOUBLE_EQ(s.threshold.seconds, 99.5);
}

TEST(Statistics, IntervalIsClampedAndCutsRunsAtItsEnds) {
    Recording rec;
    rec.repeat(600, 60.0f).linearDip();
    // Up to the nadir: k = 101 .. 199.
    MeasurementStatistics s = computeStatistics(rec.r, {600, 800}, {});
    EXPECT_DOUBLE_EQ(s.seconds, 100.0);
    EXPECT_DOUBLE_EQ(s.threshold.seconds, 49.5);
    ASSERT_EQ(s.threshold.events.size(), 1u);
    EXPECT_EQ(s.threshold.events[0].endSample, 800);
    EXPECT_EQ(s.startOfDayHalfSeconds, kTen + 600);
    EXPECT_EQ(s.endOfDayHalfSeconds, kTen + 800);

    s = computeStatistics(rec.r, {900, 5000}, {});
    EXPECT_EQ(s.interval.end, 1001);
    EXPECT_EQ(s.rso2.valid, 101);

    s = computeStatistics(rec.r, {2000, 3000}, {});  // nothing of the record
    EXPECT_EQ(s.interval.start, 1001);
    EXPECT_EQ(s.rso2.valid, 0);
    EXPECT_FALSE(s.rso2.share) << "the share of no samples is nothing, not 0 %";
    EXPECT_TRUE(s.threshold.events.empty());

    MeasurementRecord empty;
    empty.initialise();
    s = computeStatistics(empty, {0, 100}, {});
    EXPECT_EQ(s.samples, 0);
    EXPECT_FALSE(s.baseline.has_value());
}

// Long recordings built in one allocation: stretches of samples at a
// constant rSO2, each opened by a time stamp (seconds of the day).
struct Stretch {
    int32_t stamp;
    int32_t samples;
};
MeasurementRecord longRecording(std::initializer_list<Stretch> stretches, float rso2) {
    MeasurementRecord r;
    r.initialise();
    int32_t n = 0;
    for (const Stretch& s : stretches) n += s.samples;
    r.growCapacity(static_cast<uint32_t>(n));
    int32_t i = 0;
    for (const Stretch& s : stretches)
        for (int32_t k = 0; k < s.samples; ++k, ++i) {
            const auto u = static_cast<size_t>(i);
            r.sampleTime[u] = k == 0 ? s.stamp : -1;
            r.rawRso2[u] = rso2;
            r.rawOxHb[u] = 1.0f;
            r.rawDxHb[u] = 0.4f;
            r.rawToHb[u] = 1.4f;
        }
    r.sampleCount = n;
    return r;
}

constexpr int32_t kHour = 3600;

// Guards against a restart placed one day after the last time stamp instead
// of after the sample before it: a stretch running through two midnights had
// its restart a day early (26:10:00 instead of 50:10:00).
TEST(Statistics, RestartAfterAStretchThroughTwoMidnightsLiesOnTheDayAfterThePreviousSample) {
    // 20:00:00 for 30 h (to 50:00:00, 02:00 two days on), then a restart at
    // 02:10:00 with a 20-s dip.
    MeasurementRecord r = longRecording({{20 * kHour, 30 * 2 * kHour}, {2 * kHour + 600, 200}}, 70.0f);
    const int32_t dip = 30 * 2 * kHour + 20;
    for (int32_t k = dip; k < dip + 40; ++k) r.rawRso2[static_cast<size_t>(k)] = 40.0f;
    const MeasurementStatistics s = computeStatistics(r, {0, r.sampleCount}, {});
    ASSERT_EQ(s.threshold.events.size(), 1u);
    const DesaturationEvent& e = s.threshold.events[0];
    EXPECT_EQ(e.startOfDayHalfSeconds, 2 * (50 * kHour + 600 + 10));  // 50:10:10
    EXPECT_EQ(e.startElapsedHalfSeconds, 2 * (30 * kHour + 600 + 10));
    EXPECT_EQ(s.endOfDayHalfSeconds, 2 * (50 * kHour + 600 + 100));
}

// The same fault over 100 hours: the baseline of an interval after the
// restart found no samples there.
TEST(Statistics, BaselineLateInAHundredHourRecordingFindsItsSamples) {
    // 08:00 for 50 h (to 58:00), a restart at 10:30 (58:30, elapsed 50.5 h)
    // for another 50 h.
    MeasurementRecord r = longRecording({{8 * kHour, 50 * 2 * kHour}, {10 * kHour + 1800, 50 * 2 * kHour}}, 70.0f);
    // Elapsed 330000 s lies 148200 s into the second stretch.
    const int32_t at = 50 * 2 * kHour + 2 * (330000 - (50 * kHour + 1800));
    for (int32_t k = at; k < at + 600; ++k) r.rawRso2[static_cast<size_t>(k)] = 67.0f;
    StatisticsSettings set;
    set.baselineFromSeconds = 330000.0;
    set.baselineToSeconds = 330300.0;
    const MeasurementStatistics s = computeStatistics(r, {0, r.sampleCount}, set);
    ASSERT_TRUE(s.baseline.has_value());
    EXPECT_DOUBLE_EQ(*s.baseline, 67.0);
    EXPECT_EQ(s.endOfDayHalfSeconds, 2 * (108 * kHour + 1800));  // 108:30:00
}

// The CSV export times a first sample without a time stamp from the
// header's start; the statistics used 00:00:00, which moved the baseline
// interval and the events' times.
TEST(Statistics, FirstSampleWithoutATimeStampStartsAtTheHeaderTime) {
    Recording rec;
    rec.repeat(600, 60.0f).repeat(40, 45.0f);
    rec.r.sampleTime[0] = -1;
    rec.r.startHour = 9;
    rec.r.startMinute = 30;
    rec.r.startSecond = 5;
    const MeasurementStatistics s = rec.stats();
    const int64_t start = 2 * (9 * kHour + 30 * 60 + 5);
    EXPECT_EQ(s.startOfDayHalfSeconds, start);
    ASSERT_EQ(s.threshold.events.size(), 1u);
    EXPECT_EQ(s.threshold.events[0].startOfDayHalfSeconds, start + 600);
    EXPECT_EQ(s.threshold.events[0].startElapsedHalfSeconds, 600);
}

// A moment without rSO2 data inside a dip split one desaturation into two
// halves. Up to the bridge it no longer ends the run, and it adds neither
// seconds nor area; a longer gap, a restart or bridge 0 still split.
TEST(Statistics, ShortGapsWithoutRso2InsideARunAreBridgedWithoutSecondsOrArea) {
    struct Case {
        const char* what;
        double bridge;
        void (*gap)(Recording&);
        int gapSamples;
        size_t events;
    };
    const Case cases[] = {
        {"one sample of rSO2 0", 2.0, [](Recording& r) { r.repeat(1, 0.0f); }, 1, 1},
        {"a pause of 2 s", 2.0, [](Recording& r) { r.pause(4); }, 4, 1},
        {"a pause of 2.5 s", 2.0, [](Recording& r) { r.pause(5); }, 5, 2},
        {"bridge 0 splits as before", 0.0, [](Recording& r) { r.repeat(1, 0.0f); }, 1, 2},
        {"a wider bridge", 5.0, [](Recording& r) { r.pause(10); }, 10, 1},
        {"a restart still splits", 2.0, [](Recording& r) { r.restart(10 * 3600 + 320); }, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recording rec;
        rec.repeat(600, 60.0f).repeat(40, 45.0f);
        c.gap(rec);
        rec.repeat(40, 45.0f).repeat(20, 60.0f);
        StatisticsSettings set;
        set.bridgeSeconds = c.bridge;
        const MeasurementStatistics s = rec.stats(set);
        EXPECT_DOUBLE_EQ(s.threshold.seconds, 40.0) << "the gap adds no time";
        EXPECT_DOUBLE_EQ(s.threshold.areaPercentSeconds, 80 * 5.0 * 0.5) << "nor area";
        ASSERT_EQ(s.threshold.events.size(), c.events);
        if (c.events == 1) {
            const DesaturationEvent& e = s.threshold.events[0];
            EXPECT_EQ(e.firstSample, 600);
            EXPECT_EQ(e.endSample, 680 + c.gapSamples);
            EXPECT_DOUBLE_EQ(e.seconds, 40.0);
            EXPECT_EQ(e.endElapsedHalfSeconds - e.startElapsedHalfSeconds, 80 + c.gapSamples);
        } else {
            EXPECT_EQ(s.threshold.events[0].endSample, 640);
            EXPECT_EQ(s.threshold.events[1].firstSample, 640 + c.gapSamples);
        }
    }
}

// A gap at the end of a run: the event ends with its last sample below the
// level, not with the gap, and a gap that a rise ends bridges nothing.
TEST(Statistics, ARunEndsWithItsLastSampleBelowTheLevelNotWithAGapAfterIt) {
    Recording rec;
    rec.repeat(600, 60.0f).repeat(40, 45.0f).pause(2).repeat(10, 60.0f);
    MeasurementStatistics s = rec.stats();
    ASSERT_EQ(s.threshold.events.size(), 1u);
    EXPECT_EQ(s.threshold.events[0].endSample, 640);
    EXPECT_EQ(s.threshold.events[0].endElapsedHalfSeconds, 640);

    Recording atEnd;
    atEnd.repeat(600, 60.0f).repeat(40, 45.0f).pause(3);
    s = atEnd.stats();
    ASSERT_EQ(s.threshold.events.size(), 1u);
    EXPECT_EQ(s.threshold.events[0].endSample, 640);
}

// The reader leaves toHb at 0 where oxHb or dxHb is not above 0: that is no
// measurement and no minimum of 0.
TEST(Statistics, ToHbCountsOnlyWhereOxHbAndDxHbAreBothAboveZero) {
    Recording rec;
    rec.repeat(10, 60.0f).add(60.0f, 0.0f, 0.4f).add(60.0f, 0.8f, 0.0f);
    rec.r.rawToHb[10] = rec.r.rawToHb[11] = 0.0f;
    const MeasurementStatistics s = rec.stats();
    EXPECT_EQ(s.oxHb.valid, 12);
    EXPECT_EQ(s.dxHb.valid, 12);
    EXPECT_EQ(s.toHb.valid, 10);
    EXPECT_FLOAT_EQ(s.toHb.min, 1.4f);
    EXPECT_NEAR(s.toHb.share.value_or(-1), 10.0 / 12.0, 1e-12);
}

// An artefact interval is no data everywhere: channels, baseline, runs.
TEST(Statistics, ExcludedSamplesCountAsSamplesWithoutData) {
    Recording rec;
    rec.repeat(300, 80.0f).repeat(300, 60.0f).repeat(40, 45.0f).repeat(20, 30.0f).repeat(40, 45.0f);
    StatisticsSettings set;
    set.excluded = {{0, 300}, {640, 660}};  // the first 150 s, and 10 s of the dip
    const MeasurementStatistics s = rec.stats(set);
    EXPECT_EQ(s.rso2.valid, 700 - 320);
    EXPECT_EQ(s.oxHb.valid, 700 - 320);
    EXPECT_EQ(s.toHb.valid, 700 - 320);
    EXPECT_FLOAT_EQ(s.rso2.min, 45.0f) << "the excluded 30 % is no minimum";
    EXPECT_DOUBLE_EQ(*s.baseline, 60.0) << "the excluded 80 % is no baseline";
    EXPECT_DOUBLE_EQ(s.threshold.seconds, 40.0);
    ASSERT_EQ(s.threshold.events.size(), 2u) << "10 s excluded are longer than the bridge";
    set.bridgeSeconds = 10.0;
    EXPECT_EQ(rec.stats(set).threshold.events.size(), 1u);
}

// Samples are found by elapsed time, which a restart moves on.
TEST(Statistics, SamplesBetweenElapsedTimesFollowTheClockOverARestart) {
    Recording rec;
    rec.repeat(20, 60.0f).restart(10 * 3600 + 100).repeat(20, 60.0f);  // the second stretch from elapsed 100 s
    const std::vector<int64_t> elapsed = elapsedOfSamples(rec.r);
    ASSERT_EQ(elapsed.size(), 40u);
    EXPECT_EQ(elapsed[19], 19);
    EXPECT_EQ(elapsed[20], 200);
    struct Case {
        int64_t from, to;
        int32_t start, end;
    };
    for (const Case& c : {Case{0, 10, 0, 10}, Case{10, 200, 10, 20}, Case{50, 205, 20, 25}, Case{300, 400, 40, 40}}) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        const SampleSet set = RecordingClock(rec.r).samplesIn(c.from, c.to);
        const SampleInterval i = set.empty() ? SampleInterval{c.end, c.end} : set.runs.front();
        EXPECT_LE(set.runs.size(), 1u);
        EXPECT_EQ(i.start, c.start);
        EXPECT_EQ(i.end, c.end);
    }
}

}  // namespace
// Each event's area is its own run's: an area carried over from the run
// before doubled the second dip's.
TEST(Statistics, EachEventHoldsTheAreaOfItsOwnRun) {
    Recording rec;
    rec.repeat(600, 60.0f).linearDip().repeat(100, 60.0f).linearDip().repeat(100, 60.0f);
    const MeasurementStatistics s = rec.stats();
    ASSERT_EQ(s.threshold.events.size(), 2u);
    for (const DesaturationEvent& e : s.threshold.events) EXPECT_NEAR(e.areaPercentSeconds, 500.0, 1e-3);
    EXPECT_NEAR(s.threshold.areaPercentSeconds, 1000.0, 1e-3);
}

}  // namespace vx31
