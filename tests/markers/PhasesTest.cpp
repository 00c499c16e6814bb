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
        {"a point at the end leaves no empty phase", {{1000, 0, "A", false, ""}}, "start 0-1000; "},
        {"intervals after the points; an excluded one is no phase",
         {{300, 100, "I", false, ""}, {500, 0, "P", false, ""}, {700, 50, "X", true, ""}},
         "start 0-500; P 500-1000; I 300-400; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe(phasesOf(c.markers, 1000)), c.phases);
    }
}

TEST(Phases, OnlyExcludedIntervalsBecomeExcludedSamples) {
    std::vector<int64_t> elapsed(100);
    for (size_t k = 0; k < elapsed.size(); ++k) elapsed[k] = static_cast<int64_t>(k);
    const std::vector<Marker> markers = {
        {10, 20, "X", true, ""}, {40, 0, "point X", true, ""}, {50, 10, "I", false, ""}};
    const std::vector<SampleInterval> out = excludedSamples(markers, elapsed);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].start, 10);
    EXPECT_EQ(out[0].end, 30);
}

}  // namespace
}  // namespace vx31
