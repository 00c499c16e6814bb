// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <limits>

#include "GraphTestSupport.h"
#include "analysis/ClockText.h"
#include "analysis/RecordingClock.h"
#include "graph/GraphScale.h"

namespace vx31 {
namespace {

using test::makeAnchor;
using test::makeRecord;
using test::screen1280;

TEST(GraphScale, PixelsPerSample) {
    GraphGeometry g;
    g.plotWidth = 700;
    g.samplesPerWidth = 700;
    EXPECT_EQ(pixelsPerSample(g), 1.0f);
    g.plotWidth = 1230;
    g.samplesPerWidth = 900;
    EXPECT_EQ(pixelsPerSample(g), 1230.0f / 900.0f);
    g.plotWidth = 0;
    EXPECT_EQ(pixelsPerSample(g), 1.0f);
}

TEST(GraphScale, TickStepTable) {
    const std::pair<int, int> cases[] = {{0, 5},       {9, 5},       {10, 10},     {15, 15},     {30, 30},
                                         {60, 60},     {90, 60},     {120, 120},   {300, 300},   {360, 300},
                                         {600, 600},   {900, 600},   {901, 900},   {1800, 900},  {1801, 1800},
                                         {3600, 1800}, {3601, 3600}, {5400, 3600}, {5401, 5400}, {100000, 5400}};
    for (auto [f, step] : cases) EXPECT_EQ(timeTickStepFor(f), step) << "f = " << f;
}

TEST(GraphScale, TickStepFromTheVisibleRange) {
    // Natural scale: 900 samples, 450 s per width.
    EXPECT_EQ(timeTickStep(visibleRange(0, 900, 100000), 900), 60);
    // Half an hour (3600 samples): f = 360. An hour (7200 samples) gives
    // f = 720 by the same rule.
    EXPECT_EQ(timeTickStep(visibleRange(0, 3600, 100000), 900), 300);
    EXPECT_EQ(timeTickStep(visibleRange(0, 7200, 100000), 900), 600);
    // A short measurement (400 samples) still uses one plot width.
    EXPECT_EQ(timeTickStep(visibleRange(0, 400, 401), 900), 60);
    // Nothing visible.
    EXPECT_EQ(timeTickStep(visibleRange(0, 0, 1), 900), 5);
}

// Past 1:30:00 the steps go on in hours, but only where the 1:30:00 ticks
// would crowd their labels; every other window keeps its step.
TEST(GraphScale, LongWindowsTakeHourStepsOnlyWhenTheLabelsWouldTouch) {
    struct Case {
        int step;
        float xScale;  // pixels per sample
        int expected;
    };
    const Case cases[] = {
        {600, 0.0001f, 600},                              // below the largest step: never changed
        {5400, 0.01f, 5400},                              // 108 px apart: legible as it is
        {5400, 0.0063f, 5400},                            // 68.04 px: just wide enough
        {5400, 0.0062f, 7200},                            // 66.96 px: 2 h gives 89 px
        {5400, 0.002f, 21600},                            // a few days: 3 h 43 px, 4 h 58 px, 6 h 86 px
        {5400, 0.001f, 43200},                            // a week in 1230 px: 12 h is 86 px
        {5400, 0.0005f, 86400}, {5400, 0.00001f, 86400},  // nothing is wide enough: the longest step
    };
    for (const Case& c : cases)
        EXPECT_EQ(legibleTimeTickStep(c.step, c.xScale, 68, 76), c.expected) << c.step << " at " << c.xScale;
}

TEST(GraphScale, WindowOf1800SamplesHalvesTheHorizontalScale) {
    const GraphGeometry g = screen1280();
    const float pps = pixelsPerSample(g);
    const HorizontalScale hs(visibleRange(0, 1800, 5000), pps, g.samplesPerWidth);
    EXPECT_FLOAT_EQ(hs.xScale, pps / 2);
    EXPECT_EQ(hs.x(0), 10);
    EXPECT_EQ(hs.x(1800), 10 + 1230);
    // Two samples share each unit of the natural scale.
    EXPECT_EQ(hs.x(2), 10 + static_cast<int>(pps));
}

TEST(GraphScale, WindowEndBeyondTheSamplesStopsAtTheLastSample) {
    const VisibleRange r = visibleRange(0, 900, 500);
    EXPECT_EQ(r.end, 499);
    EXPECT_EQ(r.span, 499);
}

TEST(GraphScale, LoadResetsTheWindow) {
    GraphView v;
    v.windowStart = 50;
    resetWindowAfterLoad(v, 400, 900);
    EXPECT_EQ(v.windowStart, 0);
    EXPECT_EQ(v.windowEnd, 400);
    resetWindowAfterLoad(v, 100000, 900);
    EXPECT_EQ(v.windowEnd, 900);
    v.windowStart = 7;
    resetWindowAfterLoad(v, 0, 900);
    EXPECT_EQ(v.windowStart, 7);
}

TEST(GraphScale, VerticalOffsetKeepsItsPanAcrossZoomChanges) {
    const int ph = 585;
    int32_t stored = 5 * ph;
    EXPECT_EQ(effectiveVerticalOffset(-40, ph, 7), 0);                        // reading alone changes nothing
    EXPECT_EQ(settleVerticalOffset(stored, ph, zoomLevel(4).steps), 5 * ph);  // zoom 8
    EXPECT_EQ(settleVerticalOffset(stored, ph, zoomLevel(2).steps), ph);      // zoom 2
    EXPECT_EQ(stored, 5 * ph);
    EXPECT_EQ(settleVerticalOffset(stored, ph, zoomLevel(4).steps), 5 * ph);  // back at 8
    EXPECT_EQ(settleVerticalOffset(stored, ph, zoomLevel(1).steps), 0);       // zoom 1
    EXPECT_EQ(stored, 0);
    stored = -40;
    EXPECT_EQ(settleVerticalOffset(stored, ph, 7), 0);
    EXPECT_EQ(stored, 0);
}

TEST(GraphScale, ValueRowsAreClampedInsideThePlot) {
    const GraphGeometry g = screen1280();  // plot 55 .. 640
    const VerticalScale vs(g, 1.0f, 0);
    EXPECT_EQ(vs.y(ValueScale::Index, 0.0f), 639);
    EXPECT_EQ(vs.y(ValueScale::Index, 0.5f), 347);  // trunc(640 - 292.5)
    EXPECT_EQ(vs.y(ValueScale::Index, 1.0f), 56);
    EXPECT_EQ(vs.y(ValueScale::Percent, 100.0f), 56);
    EXPECT_EQ(vs.y(ValueScale::Percent, 100.0f, true), 55);
    EXPECT_EQ(vs.y(ValueScale::Percent, 1e30f), 56);
    EXPECT_EQ(vs.y(ValueScale::Index, -1e30f), 639);
    EXPECT_EQ(vs.y(ValueScale::Index, std::numeric_limits<float>::quiet_NaN()), 639);
    // Panned down by one plot height at zoom 2: 50 % sits on the bottom.
    const VerticalScale up(g, 2.0f, 585);
    EXPECT_EQ(up.y(ValueScale::Percent, 75.0f), 347);  // trunc(1225 - 877.5)
}

TEST(GraphScale, GridLinesOnTheEdgesAreNotDrawn) {
    const GraphGeometry g = screen1280();
    const auto lines = valueLines(g, zoomLevel(1), g.plotBottom());
    ASSERT_EQ(lines.size(), 11u);
    for (const auto& l : lines) EXPECT_EQ(l.gridVisible, l.k >= 1 && l.k <= 4) << l.k;
    // Labels: none for 0 and 100 % / index 0 and 1.
    EXPECT_TRUE(lines[0].percent.empty());
    EXPECT_TRUE(lines[5].index.empty());
    EXPECT_EQ(lines[1].percent, u"20.0");
    EXPECT_EQ(lines[4].index, u"0.800");
    EXPECT_TRUE(lines[6].percent.empty());  // above the plot
}

TEST(GraphScale, LabelsAtZoomTwoPannedUp) {
    const GraphGeometry g = screen1280();
    const int baseline = g.plotBottom() + g.plotHeight;
    const auto lines = valueLines(g, zoomLevel(2), baseline);
    std::vector<std::u16string> percent, index;
    for (const auto& l : lines) {
        if (!l.percent.empty()) percent.push_back(l.percent);
        if (!l.index.empty()) index.push_back(l.index);
    }
    EXPECT_EQ(percent, (std::vector<std::u16string>{u"60.0", u"70.0", u"80.0", u"90.0"}));
    EXPECT_EQ(index, (std::vector<std::u16string>{u"0.600", u"0.700", u"0.800", u"0.900"}));
}

TEST(GraphScale, LabelFormatsFollowTheStep) {
    EXPECT_EQ(percentLabel(3, 0.5f), u"");  // 120 % is not labelled
    EXPECT_EQ(percentLabel(1, 8.0f), u"2.5");
    EXPECT_EQ(indexLabel(1, 8.0f), u"0.025");
    EXPECT_EQ(percentLabel(1, 400.0f), u"0.050");
    EXPECT_EQ(indexLabel(1, 40.0f), u"0.0050");
}

// The read-out's time of day wrapped where an anchor after midnight said
// 02:00:00; the one clock counts on past 24 hours, as the statistics do.
TEST(GraphScale, TimeOfDayFollowsTheLatestAnchorAndCountsOnPastMidnight) {
    MeasurementRecord r = makeRecord(200, 23 * 3600 + 59 * 60 + 50);
    makeAnchor(r, 100, 7200);
    const RecordingClock clock(r);
    EXPECT_EQ(clock.ofDay(0), 2 * 86390);
    EXPECT_EQ(clock.ofDay(41), 2 * 86410 + 1);  // past midnight: hour 24
    EXPECT_EQ(clock.ofDay(100), 2 * (86400 + 7200));
    EXPECT_EQ(clock.ofDay(103), 2 * (86400 + 7201) + 1);
    EXPECT_EQ(timeOfDayClockText(clock.ofDay(103)), "26:00:01.5");
    EXPECT_EQ(formatClock(86410), u"24:00:10");
}

TEST(GraphScale, ChannelDataTests) {
    MeasurementRecord r = makeRecord(4);
    r.rawRso2[1] = 0.01f;
    r.smoothRso2[1] = 50.0f;
    r.smoothOxHb[0] = 0.0f;
    r.rawToHb[2] = 0.0f;
    r.rawDxHb[3] = -0.5f;
    EXPECT_FALSE(channelHasData(r, Channel::Rso2, Smoothing{}, 1, false));
    EXPECT_FALSE(channelHasData(r, Channel::Rso2, *Smoothing::of(5), 1, false));  // the raw value decides
    EXPECT_FALSE(channelHasData(r, Channel::OxHb, *Smoothing::of(5), 0, true));   // first sample smoothed needs > 0
    EXPECT_TRUE(channelHasData(r, Channel::OxHb, *Smoothing::of(5), 0, false));
    EXPECT_TRUE(channelHasData(r, Channel::ToHb, Smoothing{}, 2, false));  // zero is data
    EXPECT_FALSE(channelHasData(r, Channel::DxHb, Smoothing{}, 3, false));
}

}  // namespace
}  // namespace vx31
