// SPDX-License-Identifier: Apache-2.0
// Pointer and key navigation: handlers plus the drag application that every
// drawing runs, driven the way the window drives them.

#include <gtest/gtest.h>

#include "graph/GraphScale.h"
#include "graph/Navigation.h"

using namespace vx31;

namespace {

// Each test feeds presses, moves, releases or key events to the navigation handlers and checks the
// view and drag state they leave. The fixture owns that state: ctx() hands it to a handler, and
// draw() runs the drag application over the same view and drag, so both sides work on one gesture.
// A full gesture is press, then moves with a drawing after each, then release and a last drawing.
// dragBy() runs that sequence; tests that need a state in between make the calls themselves.
class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        geometry = computeGraphGeometry(clampScreenMetrics({1280, 960, 20}));
        record.initialise();
        load(1000);
    }
    void load(int32_t n) {
        record.growCapacity(static_cast<uint32_t>(n));
        record.sampleCount = n;
        record.durationHalfSeconds = n;
        for (int32_t i = 0; i < n; ++i) {
            // Only sample 0 carries a time, 36000 s or 10:00:00; the others hold -1, so the record
            // is one run without restarts.
            record.sampleTime[static_cast<size_t>(i)] = i == 0 ? 36000 : -1;
            record.rawOxHb[static_cast<size_t>(i)] = 1.0f;
        }
        resetWindowAfterLoad(view, record.durationHalfSeconds, geometry.samplesPerWidth);
    }
    // The legend areas of the last drawing.
    std::array<Box, 4> legend{};
    NavigationContext ctx() { return {view, drag, geometry, record, zoomLevel(zoomSelection), legend}; }
    // One drawing: what renderGraph's view update does.
    ViewUpdate draw() {
        DragApplication hook(drag);
        return hook.update(view, geometry, zoomLevel(zoomSelection), pixelsPerSample(geometry), record.sampleCount);
    }
    // A drag in small steps, drawing after every move as the window does.
    void dragBy(int x0, int y0, int dx, int dy, int steps = 10) {
        navigationPress(ctx(), x0, y0);
        for (int k = 1; k <= steps; ++k) {
            // Each target is computed from the start point, so integer rounding cannot add up and
            // the last step lands exactly on x0 + dx, y0 + dy.
            if (navigationMove(ctx(), x0 + dx * k / steps, y0 + dy * k / steps)) draw();
        }
        navigationRelease(ctx());
        draw();
    }
    // A 740-pixel screen: one pixel per sample.
    void useNarrowScreen() {
        geometry = computeGraphGeometry(clampScreenMetrics({740, 960, 20}));
        // The window was sized for the previous geometry, so it is reset here; a test that wants
        // its own window must set it after this call.
        resetWindowAfterLoad(view, record.durationHalfSeconds, geometry.samplesPerWidth);
    }
    int midY() const { return geometry.plotTop + geometry.plotHeight / 2; }

    GraphGeometry geometry;
    MeasurementRecord record;
    GraphView view;
    DragState drag;
    int zoomSelection = 1;
};

TEST_F(NavigationTest, DraggingRightShowsEarlierSamplesNotBeforeZero) {
    useNarrowScreen();
    ASSERT_FLOAT_EQ(pixelsPerSample(geometry), 1.0f);
    view.windowStart = 60;
    view.windowEnd = 60 + 690;
    dragBy(400, midY(), 50, 0);
    EXPECT_EQ(view.windowStart, 10);
    EXPECT_EQ(view.windowEnd - view.windowStart, 690);
    // From start 10, another 50 samples back would give -40, which is held at 0.
    dragBy(400, midY(), 50, 0);
    EXPECT_EQ(view.windowStart, 0);
    EXPECT_EQ(drag.dragActive, 0);
}

TEST_F(NavigationTest, PanningStopsAtTheEndOfTheMeasurement) {
    ASSERT_EQ(view.windowEnd, 900);
    // 400 pixels at 1230 / 900 pixels a sample would be about 292 samples, but the last index 999
    // less the span of 900 leaves room for 99.
    dragBy(800, midY(), -400, 0);
    EXPECT_EQ(view.windowStart, 99);
    EXPECT_EQ(view.windowEnd, 999);
}

TEST_F(NavigationTest, ShiftDragStretchesButNeverBelowOnePlotWidth) {
    load(20000);
    useNarrowScreen();
    navigationKeyDown(ctx(), ModifierKey::Shift);
    dragBy(650, midY(), -300, 0, 30);
    EXPECT_EQ(view.windowStart, 0);
    EXPECT_NEAR(view.windowEnd, 690 + 300, 10);
    navigationKeyUp(ctx());
    navigationKeyDown(ctx(), ModifierKey::Shift);
    // The 300 added samples are used up about halfway through these 600 pixels; the rest of the
    // movement must not shorten the window below 690.
    dragBy(300, midY(), 600, 0, 30);
    EXPECT_EQ(view.windowEnd, geometry.samplesPerWidth);
}

TEST_F(NavigationTest, VerticalDragNeedsMagnification) {
    dragBy(400, geometry.plotTop + 50, 0, 100);
    EXPECT_EQ(view.verticalOffset, 0);  // zoom 1: no room
    zoomSelection = 2;                  // 2x
    dragBy(400, geometry.plotTop + 50, 0, 100);
    EXPECT_NEAR(view.verticalOffset, 100, 10);
    dragBy(400, geometry.plotTop + 300, 0, -200);
    EXPECT_EQ(view.verticalOffset, 0);
}

TEST_F(NavigationTest, DrawingClampsTheOffsetAtThePlotHeight) {
    zoomSelection = 2;
    view.verticalOffset = geometry.plotHeight + 8;  // within the handlers' limit E
    navigationPress(ctx(), 400, midY());
    navigationMove(ctx(), 400, midY() + 5);
    // The handlers accept an offset past the plot height; the drawing applies the tighter limit
    // and writes it back to the view as well as returning it.
    const ViewUpdate u = draw();
    EXPECT_EQ(u.offset, geometry.plotHeight);
    EXPECT_EQ(view.verticalOffset, geometry.plotHeight);
}

TEST_F(NavigationTest, LegendClickTogglesOnlyWithAMeasurement) {
    legend[0] = {100, 5, 196, 29};
    EXPECT_TRUE(navigationPress(ctx(), 120, 10));
    EXPECT_EQ(view.showOxHb, 1);
    navigationRelease(ctx());
    EXPECT_TRUE(navigationPress(ctx(), 120, 10));
    EXPECT_EQ(view.showOxHb, 0);
    // A zero duration is what marks the record as having no measurement; sampleCount is still 1000
    // here.
    record.durationHalfSeconds = 0;
    EXPECT_FALSE(navigationPress(ctx(), 120, 10));
    EXPECT_EQ(view.showOxHb, 0);
    EXPECT_EQ(drag.dragActive, 0);
}

TEST_F(NavigationTest, PressOutsideThePlotStartsNoDrag) {
    navigationPress(ctx(), 5, midY());  // left of the plot
    EXPECT_EQ(drag.dragActive, 0);
    navigationPress(ctx(), 400, geometry.graphHeight - 10);  // below it
    EXPECT_EQ(drag.dragActive, 0);
}

TEST_F(NavigationTest, LeavingThePlotEndsTheDrag) {
    useNarrowScreen();
    view.windowStart = 100;
    view.windowEnd = 1000 - 1;
    navigationPress(ctx(), 400, midY());
    // The scale comes from the geometry, not the window's span of 899, so 30 pixels move the start
    // by 30 samples, from 100 to 70.
    navigationMove(ctx(), 430, midY());
    draw();
    navigationMove(ctx(), 2, midY());  // out on the left
    EXPECT_EQ(drag.dragActive, 0);
    EXPECT_EQ(view.windowStart, 70);
}

TEST_F(NavigationTest, CtrlKeyReleaseAppliesTheVerticalMoveWithinTwiceE) {
    navigationKeyDown(ctx(), ModifierKey::Ctrl);
    EXPECT_EQ(drag.verticalMode, 1);
    navigationKeyDown(ctx(), ModifierKey::Shift);  // Ctrl came first
    EXPECT_EQ(drag.stretchMode, 0);
    // Sets up a pending move of 5000 pixels by hand, far beyond the limit; the key release has to
    // apply it, as no drawing follows.
    drag.anchorY = 0;
    drag.pointerY = 5000;
    navigationKeyUp(ctx());
    EXPECT_EQ(view.verticalOffset, 2 * dragHeight(geometry));
    EXPECT_EQ(drag.verticalMode, 0);
    // The anchor catches up with the pointer, so the distance just applied is not counted again.
    EXPECT_EQ(drag.anchorY, 5000);
}

}  // namespace
