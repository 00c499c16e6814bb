// Which marker a click picks, and a typed time of day as elapsed time.

#include <gtest/gtest.h>

#include "markers/MarkerPlacement.h"

namespace vx31 {
namespace {

// The reach the viewer picks with (graph/MarkerPlacement.h, kMarkerPickPixels).
constexpr int kReach = 4;

TEST(MarkerPlacement, AClickPicksTheNearestLineElseTheNarrowestBandUnderIt) {
    const std::vector<Marker> markers = {
        {100, 0, "point", false, ""},
        {50, 200, "long band", false, ""},
        {120, 20, "short band", false, ""},
    };
    const auto xOf = [](int64_t halfSeconds) { return static_cast<int>(halfSeconds); };  // one pixel a half second
    struct Case {
        int x;
        std::optional<size_t> picked;
        const char* what;
    };
    const Case cases[] = {
        {103, 0, "3 pixels from the point's line"}, {105, 1, "5 pixels from a line: the band around it"},
        {130, 2, "inside both bands: the shorter"}, {249, 1, "at the long band's end line"},
        {20, std::nullopt, "far from everything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(markerNear(markers, c.x, kReach, xOf), c.picked);
    }
}

TEST(MarkerPlacement, ATypedTimeOfDayAfterMidnightIsOnTheNextDayOfTheRecording) {
    const int64_t start = 22 * 7200;  // 22:00:00
    EXPECT_EQ(elapsedOfTimeOfDay(23 * 7200, start), 7200);
    EXPECT_EQ(elapsedOfTimeOfDay(1 * 7200, start), 3 * 7200) << "01:00 is after midnight, not before the start";
    EXPECT_EQ(elapsedOfTimeOfDay(25 * 7200, start), 3 * 7200) << "hours past 24 as the statistics show them";
    EXPECT_EQ(elapsedOfTimeOfDay(start, start), 0);
}

}  // namespace
}  // namespace vx31
