// SPDX-License-Identifier: Apache-2.0
// The one clock against brute force over every sample, on synthesized
// recordings whose device clock a restart set back: the samples of every
// marker, exclusion and phase are exactly those whose elapsed time lies in
// it, and every sample lies in exactly one point phase.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/RecordingClock.h"
#include "analysis/Statistics.h"
#include "data/BinaryMeasurement.h"
#include "data/SyntheticMeasurement.h"
#include "markers/PhaseStatistics.h"
#include "markers/Phases.h"

namespace vx31 {
namespace {

constexpr int64_t kHour = 7200;  // half seconds

struct ClockCase {
    const char* name;
    SynthOptions synth;
};

std::vector<ClockCase> clockCases() {
    std::vector<ClockCase> out;
    auto add = [&](const char* name, double hours, std::map<int64_t, int64_t> back, int pauses = 0,
                   std::optional<int64_t> unstamped = std::nullopt, int restarts = 0) {
        SynthOptions o;
        o.hours = hours;
        o.seed = 7 + out.size();
        o.pauses = pauses;
        o.restarts = restarts;
        o.stepsBack = std::move(back);
        o.unstampedFirstHeaderLater = unstamped;
        out.push_back({name, o});
    };
    add("one second back", 0.5, {{kHour / 4, 1}});
    add("30 minutes back after an hour", 4.0 / 3.0, {{kHour, 1800}});
    add("3 hours back after four, with pauses", 5.0, {{4 * kHour, 3 * 3600}}, 3);
    add("back to before the start", 0.5, {{kHour / 4, 1800}});
    add("twice back", 1.0, {{kHour / 3, 600}, {2 * kHour / 3, 900}});
    // Timed from a header 5 minutes late: the first stamp, a restart at
    // most 2 minutes on, steps back.
    add("first record without a stamp, header later", 1.0, {}, 0, 300, 2);
    return out;
}

MeasurementRecord recordOf(const SynthOptions& o) {
    const std::vector<uint8_t> bytes = synthesizeBinaryMeasurement(o);
    MeasurementRecord r;
    r.initialise();
    EXPECT_TRUE(decodeBinaryMeasurement(r, bytes.data(), bytes.size()));
    return r;
}

// Every sample's elapsed time, walked one sample at a time: an anchor on the
// previous sample's day, or the next day when that is more than half a day
// earlier; every other sample half a second on.
std::vector<int64_t> referenceElapsed(const MeasurementRecord& r) {
    std::vector<int64_t> out;
    const int64_t header = 2 * (int64_t{r.startHour} * 3600 + r.startMinute * 60 + r.startSecond);
    const int64_t first = r.sampleTime[0] >= 0 ? 2 * int64_t{r.sampleTime[0]} : header;
    int64_t t = first;
    for (int32_t i = 0; i < r.sampleCount; ++i) {
        const int32_t stamp = r.sampleTime[static_cast<size_t>(i)];
        if (i > 0 && stamp < 0) ++t;
        if (i > 0 && stamp >= 0) {
            int64_t next = 2 * int64_t{stamp} + t / 172800 * 172800;
            if (t - next > 86400) next += 172800;
            t = next;
        }
        out.push_back(t - first);
    }
    return out;
}

// The samples whose elapsed time lies in [from, to), as runs.
std::vector<std::pair<int32_t, int32_t>> bruteRuns(const std::vector<int64_t>& elapsed, int64_t from, int64_t to) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (size_t k = 0; k < elapsed.size(); ++k) {
        if (elapsed[k] < from || elapsed[k] >= to) continue;
        const auto i = static_cast<int32_t>(k);
        if (!out.empty() && out.back().second == i)
            out.back().second = i + 1;
        else
            out.push_back({i, i + 1});
    }
    return out;
}

std::vector<std::pair<int32_t, int32_t>> runsOf(const std::vector<SampleInterval>& runs) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const SampleInterval& s : runs) out.push_back({s.start, s.end});
    return out;
}

TEST(RecordingClock, EveryIntervalHoldsExactlyTheSamplesWhoseElapsedTimeLiesInIt) {
    for (const ClockCase& c : clockCases()) {
        SCOPED_TRACE(c.name);
        const MeasurementRecord r = recordOf(c.synth);
        const std::vector<int64_t> want = referenceElapsed(r);
        const RecordingClock clock(r);
        ASSERT_EQ(clock.elapsedOfSamples(), want);
        EXPECT_TRUE(clock.stepsBack()) << "each case sets the clock back";
        const int64_t lowest = *std::min_element(want.begin(), want.end());
        const int64_t highest = *std::max_element(want.begin(), want.end());
        // The recording ends at its latest time, not at its last sample's.
        EXPECT_EQ(clock.endHalfSeconds(), highest + 1);
        EXPECT_EQ(recordingEndHalfSeconds(clock), highest + 1);
        EXPECT_EQ(clock.beginHalfSeconds(), lowest);

        // Intervals at, across and around every step, the ends included.
        std::vector<Marker> markers;
        for (int64_t from : {lowest - 10, int64_t{0}, int64_t{1}, highest / 3, highest / 2, highest - 1, highest}) {
            for (int64_t length : {int64_t{1}, int64_t{3}, int64_t{600}, kHour, 10 * kHour}) {
                const std::vector<std::pair<int32_t, int32_t>> expected = bruteRuns(want, from, from + length);
                EXPECT_EQ(runsOf(clock.samplesIn(from, from + length).runs), expected)
                    << "[" << from << ", " << from + length << ")";
                if (from >= 0) markers.push_back({from, length, "x", true, ""});
            }
        }
        // The excluded samples are the union of the markers' own.
        std::vector<uint8_t> excluded(want.size(), 0);
        for (const Marker& m : markers)
            for (const auto& [a, b] : bruteRuns(want, m.onsetHalfSeconds, m.onsetHalfSeconds + m.durationHalfSeconds))
                std::fill(excluded.begin() + a, excluded.begin() + b, uint8_t{1});
        std::vector<uint8_t> got(want.size(), 0);
        for (const SampleInterval& s : excludedSamples(markers, clock))
            std::fill(got.begin() + s.start, got.begin() + s.end, uint8_t{1});
        EXPECT_EQ(got, excluded);
    }
}

TEST(RecordingClock, EverySampleLiesInExactlyOnePointPhaseAndEachPhaseCountsItsOwn) {
    for (const ClockCase& c : clockCases()) {
        SCOPED_TRACE(c.name);
        const MeasurementRecord r = recordOf(c.synth);
        const std::vector<int64_t> elapsed = referenceElapsed(r);
        const RecordingClock clock(r);
        const int64_t end = clock.endHalfSeconds();
        // Points spread over the recording, two at one time, one at the
        // very end and one past it; an interval over the whole recording.
        std::vector<Marker> markers = {{end / 5, 0, "a", false, ""},         {end / 2, 0, "b", false, ""},
                                       {end / 2, 0, "same time", false, ""}, {end - 3, 0, "c", false, ""},
                                       {end, 0, "at the end", false, ""},    {0, end, "whole", false, ""}};
        const StatisticsSettings settings;
        const std::vector<PhaseStatistics> phases = statisticsByPhase(r, markers, settings, clock);
        ASSERT_EQ(phases.size(), 7u) << "start, five points (none lost), the interval";
        std::vector<int> times(elapsed.size(), 0);
        for (size_t k = 0; k < phases.size(); ++k) {
            const Phase& p = phases[k].phase;
            const auto runs = bruteRuns(elapsed, p.startHalfSeconds, p.endHalfSeconds);
            int64_t count = 0, valid = 0;
            for (const auto& [a, b] : runs) {
                count += b - a;
                for (int32_t i = a; i < b; ++i) valid += hasRso2Data(r, i);
            }
            EXPECT_EQ(phases[k].statistics.counted, count) << p.name;
            EXPECT_EQ(phases[k].statistics.rso2.valid, valid) << p.name;
            if (k + 1 < phases.size())
                for (const auto& [a, b] : runs)
                    for (int32_t i = a; i < b; ++i) ++times[static_cast<size_t>(i)];
        }
        EXPECT_EQ(std::count(times.begin(), times.end(), 1), static_cast<std::ptrdiff_t>(times.size()));
        // A phase of no length is a row with nothing to share.
        EXPECT_EQ(phases[5].phase.name, "at the end");
        EXPECT_EQ(phases[5].statistics.counted, 0);
        EXPECT_FALSE(phases[5].statistics.rso2.share);
    }
}

// A run below a level never joins samples that are not neighbours in time:
// two runs of a set are two stretches of the measurement.
TEST(RecordingClock, ADesaturationNeverContinuesFromOneRunOfASetIntoTheNext) {
    MeasurementRecord r;
    r.initialise();
    r.sampleCount = 200;
    for (int32_t i = 0; i < 200; ++i) {
        const auto k = static_cast<size_t>(i);
        r.sampleTime[k] = i == 0 ? 36000 : -1;
        r.rawRso2[k] = 40.0f;
        r.rawOxHb[k] = 1.0f;
        r.rawDxHb[k] = 0.4f;
        r.rawToHb[k] = 1.4f;
    }
    StatisticsSettings s;
    s.minEventSeconds = 15.0;
    SampleSet two;
    two.append(0, 20);     // 10 s
    two.append(100, 120);  // 10 s
    const MeasurementStatistics st = computeStatistics(r, two, s);
    EXPECT_DOUBLE_EQ(st.threshold.seconds, 20.0);
    EXPECT_TRUE(st.threshold.events.empty()) << "two runs of 10 s are no event of 20 s";
}

}  // namespace
}  // namespace vx31
