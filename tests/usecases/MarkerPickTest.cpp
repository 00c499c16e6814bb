// SPDX-License-Identifier: Apache-2.0
// Which marker lies under the pointer: one rule for the read-out and the
// context menu, which used to pick by two (the read-out by the sample, the
// menu by the pixel, an interval's edge reachable from one only).

#include <gtest/gtest.h>

#include "usecases/MarkerPick.h"

namespace vx31 {
namespace {

TEST(MarkerPick, TheNearestLineElseTheNarrowestBandAndEveryMarkerUnderThePointer) {
    const std::vector<Marker> markers = {
        {100, 0, "point", false, ""},
        {50, 200, "long band", false, ""},
        {120, 20, "short band", false, ""},
        {400, 100, "runs on past the reach", false, ""},
    };
    // One pixel a half second; the last interval's end beyond the reach.
    const std::vector<MarkerColumns> columns = {{0, 100, 100}, {1, 50, 250}, {2, 120, 140}, {3, 400, kBeyondColumn}};
    struct Case {
        int x;
        std::optional<size_t> picked;
        std::vector<size_t> under;
        const char* what;
    };
    const Case cases[] = {
        {103, 0, {0, 1}, "3 pixels from the point's line, inside the long band"},
        {105, 1, {1}, "5 pixels from a line: the band around it"},
        {130, 2, {1, 2}, "inside both bands: the shorter"},
        {252, 1, {1}, "2 pixels past the long band's end line"},
        {255, std::nullopt, {}, "5 pixels past it"},
        {20, std::nullopt, {}, "far from everything"},
        {396, 3, {3}, "near a line whose band runs on past the reach"},
        {450, 3, {3}, "inside that band"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MarkersUnderPointer u = markersUnderPointer(markers, columns, c.x);
        EXPECT_EQ(u.picked, c.picked);
        EXPECT_EQ(u.under, c.under);
    }
}

}  // namespace
}  // namespace vx31
