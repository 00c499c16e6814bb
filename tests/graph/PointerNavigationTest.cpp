// SPDX-License-Identifier: Apache-2.0
// Wheel, double-click and the pointer read-out on a long measurement, driven
// through the same view state and clamps as the drag.

#include <gtest/gtest.h>

#include <cmath>

#include "GraphTestSupport.h"
#include "analysis/ClockText.h"
#include "analysis/RecordingClock.h"
#include "data/BinaryMeasurement.h"
#include "data/SyntheticMeasurement.h"
#include "graph/GraphScale.h"
#include "graph/PointerNavigation.h"
#include "graph/PointerReadout.h"
#include "platform/Text.h"

using namespace vx31;

namespace {

class PointerNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        geometry = test::screen1280();  // samplesPerWidth 900, 1230 / 900 pixels a sample
        use(test::makeRecord(20000));
    }
    void use(MeasurementRecord r) {
        record = std::move(r);
        resetWindowAfterLoad(view, record.durationHalfSeconds, geometry.samplesPerWidth);
    }
    // The legend areas of the last drawing.
    std::array<Box, 4> legend{};
    NavigationContext ctx() { return {view, drag, geometry, record, zoomLevel(1), legend}; }
    bool wheel(int x, int delta, bool pan = false) { return navigationWheel(ctx(), wheelState, x, midY(), delta, pan); }
    int midY() const { return geometry.plotTop + geometry.plotHeight / 2; }
    int32_t span() const { return view.windowEnd - view.windowStart; }
    int32_t under(int x) const { return sampleUnderPointer(view, geometry, record, x).value(); }
    // Samples that share one pixel column at the current scale.
    int32_t samplesPerPixel() const {
        return static_cast<int32_t>(std::ceil(span() / static_cast<double>(geometry.plotWidth))) + 1;
    }
    std::u16string readout(int x) {
        return pointerReadout(record, view, geometry, selection, x, midY()).value_or(u"(none)");
    }

    GraphGeometry geometry;
    MeasurementRecord record;
    GraphView view;
    DragState drag;
    WheelState wheelState;
    ViewSelection selection;
};

TEST_F(PointerNavigationTest, WheelKeepsTheSampleUnderThePointerWhileZooming) {
    struct Case {
        int x;
        int delta;
        double factor;
    };
    const int right = geometry.plotWidth + 9;
    for (const Case& c : {Case{10, -120, 1.25}, Case{600, -120, 1.25}, Case{right, -120, 1.25},
                          Case{600, -360, 1.953125}, Case{600, 120, 0.8}, Case{right, 240, 0.64}}) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.delta);
        view.windowStart = 8000;
        view.windowEnd = 10000;
        const int32_t before = under(c.x);
        ASSERT_TRUE(wheel(c.x, c.delta));
        EXPECT_NEAR(span(), 2000 * c.factor, 1.0);
        EXPECT_NEAR(under(c.x), before, samplesPerPixel());
    }
}

TEST_F(PointerNavigationTest, WheelStopsAtTheNaturalWidthAndTheWholeMeasurement) {
    view.windowStart = 8000;
    view.windowEnd = 10000;
    const int32_t before = under(600);
    for (int k = 0; k < 10; ++k) wheel(600, 120);
    EXPECT_EQ(span(), geometry.samplesPerWidth);
    EXPECT_NEAR(under(600), before, 2);
    EXPECT_FALSE(wheel(600, 120));  // nothing left to shorten: no redraw

    for (int k = 0; k < 40; ++k) wheel(600, -120);
    EXPECT_EQ(view.windowStart, 0);
    EXPECT_EQ(view.windowEnd, record.sampleCount - 1);
    EXPECT_FALSE(wheel(600, -120));
}

TEST_F(PointerNavigationTest, WheelKeepsTheWindowInsideTheSamplesAtBothEnds) {
    // At the start the pointer's sample cannot stay: the window starts at 0.
    view.windowStart = 100;
    view.windowEnd = 3100;
    wheel(geometry.plotWidth + 9, -120);
    EXPECT_EQ(view.windowStart, 0);
    EXPECT_EQ(span(), 3750);
    // At the end the window stops before the last sample, as a pan does.
    view.windowStart = 16500;
    view.windowEnd = 19500;
    wheel(10, -120);
    EXPECT_EQ(span(), 3750);
    EXPECT_EQ(view.windowEnd, record.sampleCount - 1);
}

TEST_F(PointerNavigationTest, MeasurementsLongerThanADayReachEverySample) {
    // The header's end time wraps: 24 h 14 min give a duration of 14 min.
    record.durationHalfSeconds = 1696;
    for (int k = 0; k < 40; ++k) wheel(600, -120);
    EXPECT_EQ(view.windowEnd, record.sampleCount - 1);
    navigationDoubleClick(ctx(), geometry.plotWidth + 9, midY());
    EXPECT_EQ(view.windowEnd, record.sampleCount - 1);
    EXPECT_EQ(span(), geometry.samplesPerWidth);
    EXPECT_TRUE(wheel(600, 120, true));
    EXPECT_EQ(view.windowEnd, record.sampleCount - 1 - geometry.samplesPerWidth / 10);
}

TEST_F(PointerNavigationTest, SmallAngleDeltasAddUpToANotch) {
    view.windowStart = 8000;
    view.windowEnd = 10000;
    EXPECT_FALSE(wheel(600, -40));
    EXPECT_FALSE(wheel(600, -40));
    EXPECT_EQ(span(), 2000);
    EXPECT_TRUE(wheel(600, -40));
    EXPECT_EQ(span(), 2500);
    // A turn the other way drops what was pending.
    EXPECT_FALSE(wheel(600, -80));
    EXPECT_FALSE(wheel(600, 80));
    EXPECT_EQ(span(), 2500);
    EXPECT_TRUE(wheel(600, 40));
    EXPECT_EQ(span(), 2000);
}

TEST_F(PointerNavigationTest, ShiftWheelPansByATenthOfTheWindow) {
    view.windowStart = 8000;
    view.windowEnd = 10000;
    EXPECT_TRUE(wheel(600, -120, true));  // back: later
    EXPECT_EQ(view.windowStart, 8200);
    EXPECT_EQ(span(), 2000);
    EXPECT_TRUE(wheel(600, 240, true));
    EXPECT_EQ(view.windowStart, 7800);
    view.windowStart = 0;
    view.windowEnd = 2000;
    EXPECT_FALSE(wheel(600, 120, true));  // already at the start
}

TEST_F(PointerNavigationTest, WheelIsIgnoredOutsideThePlotDuringADragAndWithoutAMeasurement) {
    view.windowStart = 8000;
    view.windowEnd = 10000;
    EXPECT_FALSE(navigationWheel(ctx(), wheelState, 5, midY(), -120, false));
    EXPECT_FALSE(navigationWheel(ctx(), wheelState, 600, geometry.plotTop - 1, -120, false));
    drag.dragActive = 1;
    EXPECT_FALSE(wheel(600, -120));
    drag.dragActive = 0;
    record.durationHalfSeconds = 0;
    EXPECT_FALSE(wheel(600, -120));
    EXPECT_EQ(span(), 2000);
}

TEST_F(PointerNavigationTest, DoubleClickShowsTheWholeMeasurementThenTheNaturalWindowAroundTheClick) {
    view.windowStart = 3000;
    view.windowEnd = 3900;
    ASSERT_TRUE(navigationDoubleClick(ctx(), 600, midY()));
    EXPECT_EQ(view.windowStart, 0);
    EXPECT_EQ(view.windowEnd, record.sampleCount - 1);

    const int32_t clicked = under(600);
    ASSERT_TRUE(navigationDoubleClick(ctx(), 600, midY()));
    EXPECT_EQ(span(), geometry.samplesPerWidth);
    EXPECT_EQ(view.windowStart, clicked - geometry.samplesPerWidth / 2);

    // Near the end the natural window stays inside the samples.
    navigationDoubleClick(ctx(), 600, midY());
    navigationDoubleClick(ctx(), geometry.plotWidth + 9, midY());
    EXPECT_EQ(span(), geometry.samplesPerWidth);
    EXPECT_EQ(view.windowEnd, record.sampleCount - 1);
}

TEST_F(PointerNavigationTest, DoubleClickOnTheLegendOrOutsideThePlotChangesNothing) {
    legend[2] = Box{600, geometry.plotTop, 700, geometry.plotTop + 20};
    view.windowStart = 3000;
    view.windowEnd = 3900;
    EXPECT_FALSE(navigationDoubleClick(ctx(), 650, geometry.plotTop + 5));
    EXPECT_FALSE(navigationDoubleClick(ctx(), 650, 5));
    EXPECT_EQ(view.windowStart, 3000);
    EXPECT_EQ(view.windowEnd, 3900);
}

TEST_F(PointerNavigationTest, ReadoutShowsTimesAndTheShownChannelsAsDrawn) {
    // Sample 0 an anchor at 10:00:00, a restart at sample 100 stamped 25:00:00
    // (hours unwrapped), a break sample at 150.
    test::makeAnchor(record, 100, 25 * 3600);
    for (auto* a : {&record.rawRso2, &record.rawOxHb, &record.rawDxHb, &record.rawToHb}) (*a)[150] = -1.0f;
    record.sampleTime[150] = -1;
    view.windowStart = 0;
    view.windowEnd = 900;
    view.showOxHb = 1;
    const auto x = [&](int32_t i) {
        return HorizontalScale(visibleRange(0, 900, record.sampleCount), pixelsPerSample(geometry),
                               geometry.samplesPerWidth)
            .x(i);
    };
    // The clock's own text, as the marker dialog and the tool tell it: the
    // half second kept, hours never wrapped.
    EXPECT_EQ(readout(x(0)), u"時刻 10:00:00\n経過 0:00:00\nOXHb 0.500\nTOHb 0.800\nrSO2 60.0%");
    EXPECT_EQ(readout(x(7)), u"時刻 10:00:03.5\n経過 0:00:03.5\nOXHb 0.500\nTOHb 0.800\nrSO2 60.0%");
    EXPECT_EQ(readout(x(101)), u"時刻 25:00:00.5\n経過 15:00:00.5\nOXHb 0.500\nTOHb 0.800\nrSO2 60.0%");
    EXPECT_EQ(readout(x(150)), u"時刻 25:00:25\n経過 15:00:25\nデータなし");
    // Right of the last drawn sample and above the plot: no read-out.
    view.windowEnd = 400;
    record.sampleCount = 401;
    EXPECT_EQ(readout(geometry.plotWidth + 5), u"(none)");
    EXPECT_FALSE(pointerReadout(record, view, geometry, selection, x(7), geometry.plotTop - 1));
}

TEST_F(PointerNavigationTest, ReadoutUsesTheSmoothedValuesAndTheLabelFormatsOfTheZoom) {
    record.smoothRso2[7] = 61.25f;
    record.smoothToHb[7] = 0.81234f;
    view.windowStart = 0;
    view.windowEnd = 900;
    const int x7 = HorizontalScale(visibleRange(0, 900, record.sampleCount), pixelsPerSample(geometry), 900).x(7);
    selection.averageSelection = 4;  // moving average 5
    EXPECT_EQ(readout(x7), u"時刻 10:00:03.5\n経過 0:00:03.5\nTOHb 0.812\nrSO2 61.2%");
    selection.averageSelection = 0;
    EXPECT_EQ(readout(x7), u"時刻 10:00:03.5\n経過 0:00:03.5\nTOHb 0.800\nrSO2 60.0%");
}

// On a week with restarts, some of them back, the read-out's elapsed time
// wrapped at 24 hours (経過 17:36:36 where the dialog said 89:36:36.5): it
// now tells the clock's own elapsed time and time of day of the sample.
TEST_F(PointerNavigationTest, ReadoutTellsTheClocksTimesOfASampleOnAWeek) {
    SynthOptions o;
    o.hours = 168;
    o.seed = 5;
    o.restarts = 21;
    o.stepsBack = {{30 * 7200, 3600}, {100 * 7200, 10800}};
    const std::vector<uint8_t> bytes = synthesizeBinaryMeasurement(o);
    MeasurementRecord week;
    week.initialise();
    ASSERT_TRUE(decodeBinaryMeasurement(week, bytes.data(), bytes.size()));
    use(std::move(week));
    const RecordingClock clock(record);
    for (int k = 0; k < 10; ++k) {
        const auto i = static_cast<int32_t>(int64_t{record.sampleCount} * k / 10 + 2 * k + 1);
        view.windowStart = i;
        view.windowEnd = i + 900;
        const int x = HorizontalScale(visibleRange(view.windowStart, view.windowEnd, record.sampleCount),
                                      pixelsPerSample(geometry), geometry.samplesPerWidth)
                          .x(i);
        ASSERT_EQ(under(x), i);
        const std::string time = timeOfDayClockText(clock.ofDay(i)), elapsed = elapsedClockText(clock.elapsed(i));
        const std::u16string want = u"時刻 " + fromUtf8(time) + u"\n経過 " + fromUtf8(elapsed) + u"\n";
        EXPECT_EQ(readout(x).substr(0, want.size()), want) << i;
        if (k == 9) EXPECT_GT(clock.elapsed(i), 2 * 24 * 3600 * 2) << "hours past 48, never wrapped: " << elapsed;
    }
}

}  // namespace
