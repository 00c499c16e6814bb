// SPDX-License-Identifier: Apache-2.0
// The recording split by its markers into phases.

#include <gtest/gtest.h>

#include "markers/Phases.h"

namespace vx31 {
namespace {

std::string describe(const std::vector<Phase>& phases) {
    std::string s;
    for (const Phase& p : phases)
        s += p.name + " " + std::to_string(p.startHalfSeconds) + "-" + std::to_string(p.endHalfSeconds) + "; ";
    return s;
}

TEST(Phases, PointMarkersSplitTheRecordingAndIntervalsAreTheirOwnPhases) {
    struct Case {
        const char* what;
        std::vector<Marker> markers;
        const char* phases;
    };
    const Case cases[] = {
        {"no markers: the whole recording", {}, "start 0-1000; "},
        {"two points, given out of order",
         {{600, 0, "B", false, ""}, {200, 0, "A", false, ""}},
         "start 0-200; A 200-600; B 600-1000; "},
        {"a point at the start opens the first phase", {{0, 0, "A", false, ""}}, "A 0-1000; "},
        // A marker that opened no phase lost its row in every table.
        {"a point at the end keeps its phase of no length", {{1000, 0, "A", false, ""}}, "start 0-1000; A 1000-1000; "},
        {"two points at one time keep a row each",
         {{200, 0, "A", false, ""}, {200, 0, "B", false, ""}},
         "start 0-200; A 200-200; B 200-1000; "},
        {"a point past the end is kept at the end", {{1500, 0, "A", false, ""}}, "start 0-1000; A 1000-1000; "},
        {"intervals after the points; an excluded one is no phase",
         {{300, 100, "I", false, ""}, {500, 0, "P", false, ""}, {700, 50, "X", true, ""}},
         "start 0-500; P 500-1000; I 300-400; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe(phasesOf(c.markers, 1000)), c.phases);
    }
    // A restart that set the clock before the first sample: the first phase
    // reaches back to the earliest time, so that no sample falls outside.
    EXPECT_EQ(describe(phasesOf({{0, 0, "A", false, ""}}, 1000, -300)), "start -300-0; A 0-1000; ");
}

TEST(Phases, OnlyExcludedIntervalsBecomeExcludedSamples) {
    MeasurementRecord r;
    r.initialise();
    r.sampleCount = 100;
    for (size_t k = 0; k < 100; ++k) r.sampleTime[k] = -1;
    r.sampleTime[0] = 36000;
    const std::vector<Marker> markers = {
        {10, 20, "X", true, ""}, {40, 0, "point X", true, ""}, {50, 10, "I", false, ""}};
    const std::vector<SampleInterval> out = excludedSamples(markers, RecordingClock(r));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].start, 10);
    EXPECT_EQ(out[0].end, 30);
}

}  // namespace
}  // namespace vx31
