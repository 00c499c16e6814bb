// SPDX-License-Identifier: Apache-2.0
// The keyboard's moves on a long measurement: each key against the window it
// must give, the ends where a key changes nothing, and the zoom keys taking
// exactly the wheel's step.

#include <gtest/gtest.h>

#include "GraphTestSupport.h"
#include "graph/GraphScale.h"
#include "graph/KeyNavigation.h"
#include "graph/PointerNavigation.h"

using namespace vx31;

namespace {

class KeyNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        geometry = test::screen1280();  // samplesPerWidth 900
        record = test::makeRecord(20000);
    }
    NavigationContext ctx() { return {view, drag, geometry, record, zoomLevel(1), {}}; }
    void window(int32_t start, int32_t end) {
        view.windowStart = start;
        view.windowEnd = end;
    }
    int centreX() const { return 10 + geometry.plotWidth / 2; }

    GraphGeometry geometry;
    MeasurementRecord record;
    GraphView view;
    DragState drag;
};

TEST_F(KeyNavigationTest, EachKeyMovesTheWindowByItsOwnAmount) {
    // Guards keys that pan by the wrong share of the window, the wrong way,
    // or go to the ends without keeping the window's length.
    struct Case {
        ViewKey key;
        int32_t start, end;
    };
    const Case cases[] = {
        {ViewKey::StepForward, 8200, 10200},
        {ViewKey::StepBack, 7800, 9800},
        {ViewKey::PageForward, 10000, 12000},
        {ViewKey::PageBack, 6000, 8000},
        {ViewKey::Start, 0, 2000},
        // The last sample ends the window, as a drag to the end leaves it.
        {ViewKey::End, 17999, 19999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        window(8000, 10000);
        EXPECT_TRUE(navigationKey(ctx(), c.key));
        EXPECT_EQ(view.windowStart, c.start);
        EXPECT_EQ(view.windowEnd, c.end);
    }
}

TEST_F(KeyNavigationTest, KeysStopAtTheRecordingsEndsAndZoomLimits) {
    // Guards a window pushed before the first sample or past the last, and
    // a redraw asked for when nothing moved.
    struct Case {
        int32_t start, end;
        ViewKey key;
        int32_t wantStart, wantEnd;
        bool changed;
    };
    const Case cases[] = {
        {0, 2000, ViewKey::StepBack, 0, 2000, false},
        {0, 2000, ViewKey::PageBack, 0, 2000, false},
        {0, 2000, ViewKey::Start, 0, 2000, false},
        {500, 2500, ViewKey::PageBack, 0, 2000, true},
        {17000, 19000, ViewKey::PageForward, 17999, 19999, true},
        {17999, 19999, ViewKey::StepForward, 17999, 19999, false},
        {17999, 19999, ViewKey::End, 17999, 19999, false},
        {5000, 5900, ViewKey::ZoomIn, 5000, 5900, false},  // the natural width is the narrowest
        {0, 19999, ViewKey::ZoomOut, 0, 19999, false},     // the whole measurement the widest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        SCOPED_TRACE(c.start);
        window(c.start, c.end);
        EXPECT_EQ(navigationKey(ctx(), c.key), c.changed);
        EXPECT_EQ(view.windowStart, c.wantStart);
        EXPECT_EQ(view.windowEnd, c.wantEnd);
    }
}

TEST_F(KeyNavigationTest, ZoomKeysTakeOneWheelStepAroundTheCentre) {
    // Guards zoom keys with a step of their own, or zooming around the
    // window's start instead of its middle.
    for (const ViewKey key : {ViewKey::ZoomIn, ViewKey::ZoomOut}) {
        SCOPED_TRACE(static_cast<int>(key));
        window(8000, 10000);
        ASSERT_TRUE(navigationKey(ctx(), key));
        const GraphView byKey = view;
        window(8000, 10000);
        WheelState wheel;
        const int y = geometry.plotTop + geometry.plotHeight / 2;
        ASSERT_TRUE(navigationWheel(ctx(), wheel, centreX(), y, key == ViewKey::ZoomIn ? 120 : -120, false));
        EXPECT_EQ(byKey.windowStart, view.windowStart);
        EXPECT_EQ(byKey.windowEnd, view.windowEnd);
        EXPECT_NEAR(byKey.windowEnd - byKey.windowStart, key == ViewKey::ZoomIn ? 1600 : 2500, 1);
        EXPECT_NEAR((byKey.windowStart + byKey.windowEnd) / 2, 9000, 3);
    }
}

TEST_F(KeyNavigationTest, KeysLeaveTheWindowAloneWithoutARecordingOrDuringADrag) {
    // Guards a key that moves the window under a drag in progress (which
    // applies its own movement at the next drawing) or on an empty record.
    window(8000, 10000);
    drag.dragActive = 1;
    EXPECT_FALSE(navigationKey(ctx(), ViewKey::PageForward));
    EXPECT_EQ(view.windowStart, 8000);
    drag.dragActive = 0;
    record = test::makeRecord(0);
    window(0, 900);
    EXPECT_FALSE(navigationKey(ctx(), ViewKey::End));
    EXPECT_EQ(view.windowStart, 0);
}

}  // namespace
