// SPDX-License-Identifier: Apache-2.0
// Markers joined from another file, the bounds of a recording, and the
// baseline before a labelled marker.

#include <gtest/gtest.h>

#include "markers/MarkerMerge.h"
#include "markers/Phases.h"

namespace vx31 {
namespace {

// Importing the same file twice must add nothing; a marker that differs only
// in its note or exclusion is the same marker (its onset, duration and label
// name it), while one that differs in any of those is new.
TEST(MarkerMerge, DuplicatesAreSkippedAndTheListIsSorted) {
    const std::vector<Marker> own = {{1200, 0, "B", false, ""}, {600, 0, "A", false, "n"}};
    const std::vector<Marker> incoming = {
        {600, 0, "A", true, "another note"},  // same onset, duration and label
        {600, 2, "A", false, ""},             // another duration
        {601, 0, "A", false, ""},             // another onset
        {600, 0, "a", false, ""},             // another label
        {100, 0, "C", false, ""},
        {100, 0, "C", false, "twice in the file"},
    };
    const MarkerMerge m = mergeMarkers(own, incoming);
    EXPECT_EQ(m.added, 4);
    EXPECT_EQ(m.duplicates, 2);
    ASSERT_EQ(m.markers.size(), 6u);
    EXPECT_EQ(m.markers[0], (Marker{100, 0, "C", false, ""}));
    EXPECT_EQ(m.markers[1], (Marker{600, 0, "A", false, "n"})) << "the listed one stays as it was";
    EXPECT_EQ(m.markers.back(), (Marker{1200, 0, "B", false, ""}));

    const MarkerMerge again = mergeMarkers(m.markers, incoming);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.markers, m.markers);
}

// A merge compared every incoming marker with the whole list: 100 000
// markers into 100 000 took tens of seconds. Half of them are new here.
TEST(MarkerMerge, ALargeImportIsMergedByItsKeysNotMarkerByMarker) {
    std::vector<Marker> own, incoming;
    for (int64_t k = 0; k < 100000; ++k) {
        own.push_back({2 * k, 0, "own", false, ""});
        incoming.push_back({k, 0, "own", false, "x"});
    }
    const MarkerMerge m = mergeMarkers(own, incoming);
    EXPECT_EQ(m.duplicates, 50000);
    EXPECT_EQ(m.added, 50000);
    ASSERT_EQ(m.markers.size(), 150000u);
    EXPECT_EQ(m.markers[1].onsetHalfSeconds, 1);
}

TEST(MarkerMerge, WithinTheRecordingIncludesBothEnds) {
    constexpr int64_t end = 7200;
    EXPECT_TRUE(withinRecording({0, 0, "A"}, end));
    EXPECT_TRUE(withinRecording({end, 0, "A"}, end));
    EXPECT_TRUE(withinRecording({7000, 200, "A"}, end));
    EXPECT_FALSE(withinRecording({7000, 201, "A"}, end));
    EXPECT_FALSE(withinRecording({end + 1, 0, "A"}, end));
    EXPECT_FALSE(withinRecording({-1, 0, "A"}, end)) << "an annotation before the file's start";
    EXPECT_FALSE(withinRecording({INT64_MAX - 1, INT64_MAX - 1, "A"}, end)) << "no overflow past the end";
}

TEST(BaselineBeforeMarker, TheThreeHundredSecondsBeforeTheFirstWithTheLabel) {
    const std::vector<Marker> markers = {
        {3000, 0, "麻酔導入", false, ""}, {1600, 0, "麻酔導入", false, ""}, {400, 0, "other", false, ""}};
    const auto b = baselineBeforeMarker(markers, "麻酔導入");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->fromHalfSeconds, 1000) << "the first by onset, not by the list's order";
    EXPECT_EQ(b->toHalfSeconds, 1600);

    const auto early = baselineBeforeMarker(markers, "other");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->fromHalfSeconds, 0) << "less than 300 s in: from the start";
    EXPECT_EQ(early->toHalfSeconds, 400);

    EXPECT_FALSE(baselineBeforeMarker(markers, "麻酔"));
    EXPECT_FALSE(baselineBeforeMarker({}, "麻酔導入"));
}

}  // namespace
}  // namespace vx31
