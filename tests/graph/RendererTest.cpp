// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "GraphTestSupport.h"
#include "graph/DrawingResources.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphScale.h"
#include "platform/testing/RecordingSurface.h"

namespace vx31 {
namespace {

using test::makeAnchor;
using test::makeRecord;

// Draws the graph into a recording surface and checks the list of drawing calls instead of pixels.
// A test fills a record, hands it to load(), adjusts the view or selection and calls render(),
// which first settles the visible range and then draws. The trace, segment and text helpers then
// pick calls out of the buffer by pen or colour, and x() turns a sample index into the pixel
// column expected for it. The pointers that traces() and textsIn() return point into the recorded
// calls, so they are good only until the next render(), and comparing two of them compares drawing
// order.
class Renderer : public ::testing::Test {
protected:
    GraphGeometry g = test::screen1280();  // plot 10..1240 x 55..640, T 16, L 24
    RecordingSurface buffer{g.graphWidth, g.graphHeight};
    RecordingSurface window{g.graphWidth, g.graphHeight};
    GraphView view;
    ViewSelection selection;
    // No test moves this clock, so both time stamps of a drawn frame must read 1000.
    ManualClock clock{1000};
    DrawnFrame drawn;
    MeasurementRecord record;

    // A test that skips load() draws this initialised record, which stands for the state before a
    // measurement is opened.
    void SetUp() override { record.initialise(); }

    // The record must be in place before the window is reset, because the reset reads its
    // duration. The window then starts at 0 and ends at the duration or at 900 samples, whichever
    // is less, so a test that wants another window sets it after this call.
    void load(MeasurementRecord r) {
        record = std::move(r);
        resetWindowAfterLoad(view, record.durationHalfSeconds, g.samplesPerWidth);
    }
    // Clears only the buffer's calls; those of the window pile up over several renders. The range
    // has to be settled before drawing, since renderGraph takes it as an argument. With a hook,
    // the hook supplies that range.
    void render(ViewUpdateHook* hook = nullptr, bool aggregate = true) {
        buffer.ops.clear();
        const ViewUpdate frame = advanceScreenView(view, g, selection, record.sampleCount, hook);
        GraphRenderContext ctx{buffer, &window, record, view, g, selection, &clock};
        ctx.aggregateColumns = aggregate;
        drawn = renderGraph(ctx, frame);
    }
    std::vector<const DrawOp*> traces(Channel c) const {
        std::vector<const DrawOp*> out;
        for (const DrawOp* op : buffer.of(OpKind::PolylineTo))
            if (op->pen == tracePen(c)) out.push_back(op);
        return out;
    }
    // Grid lines and time ticks share one pen, so callers tell them apart by direction: equal y
    // for a value line, equal x for a tick.
    std::vector<RecordingSurface::Segment> segmentsWith(const PenSpec& pen) const {
        std::vector<RecordingSurface::Segment> out;
        for (const auto& s : buffer.segments())
            if (s.pen == pen) out.push_back(s);
        return out;
    }
    std::vector<const DrawOp*> textsIn(Rgb color) const {
        std::vector<const DrawOp*> out;
        for (const DrawOp* op : buffer.texts())
            if (op->color == color) out.push_back(op);
        return out;
    }
    // Builds the scale from the view as it stands now, so the window must already be the one that
    // was drawn. With the window 0 to 900, sample 120 lies at 10 + trunc(120 * 1230 / 900) = 174.
    int x(int32_t i) const {
        return HorizontalScale(visibleRange(view.windowStart, view.windowEnd, record.sampleCount), pixelsPerSample(g),
                               g.samplesPerWidth)
            .x(i);
    }
};

TEST_F(Renderer, WithoutMeasurementOnlyLegendTitlesGridLabelsAndFrame) {
    render();
    // White fill leaving the outermost ring.
    ASSERT_FALSE(buffer.ops.empty());
    EXPECT_EQ(buffer.ops[0].kind, OpKind::FillRect);
    EXPECT_EQ(buffer.ops[0].x, 1);
    EXPECT_EQ(buffer.ops[0].y, 1);
    EXPECT_EQ(buffer.ops[0].w, g.graphWidth - 2);
    EXPECT_EQ(buffer.ops[0].h, g.graphHeight - 2);

    const DrawOp* index = buffer.findText(u"[Index]");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->x, 1230 - 53);
    EXPECT_EQ(index->y, 55 - 18);
    EXPECT_EQ(index->color, colors::kText);
    EXPECT_EQ(index->font, labelFont());
    ASSERT_NE(buffer.findText(u"rSO2[%]"), nullptr);
    for (const char16_t* t : {u"[  OXHb]", u"[  DXHb]", u"[  TOHb]", u"[  rSO2]"})
        EXPECT_NE(buffer.findText(t), nullptr);

    // Value grid: lines 1..4 only; labels 20..80 and 0.200..0.800.
    const auto grid = segmentsWith(gridPen());
    ASSERT_EQ(grid.size(), 4u);
    for (const auto& s : grid) {
        EXPECT_EQ(s.from.x, 10);
        EXPECT_EQ(s.to.x, 1240);
        EXPECT_EQ(s.from.y, s.to.y);
    }
    const DrawOp* p20 = buffer.findText(u"20.0");
    ASSERT_NE(p20, nullptr);
    EXPECT_EQ(p20->x, 14);
    // A fifth of the plot height is 117 pixels, so the 20 % line lies at row 523 and its label
    // starts 17 rows higher, at 506.
    EXPECT_EQ(p20->y, 640 - 585 / 5 - 17);
    const DrawOp* i08 = buffer.findText(u"0.800");
    ASSERT_NE(i08, nullptr);
    EXPECT_EQ(i08->x, 1230 - 40);
    EXPECT_EQ(buffer.findText(u"100.0"), nullptr);
    EXPECT_EQ(buffer.findText(u"0.000"), nullptr);
    // All index labels come before the percent labels.
    EXPECT_LT(i08, p20);

    // No date line, time axis, traces or markers.
    for (const DrawOp* t : buffer.texts()) EXPECT_EQ(t->text.find(u"測定日時"), std::u16string::npos);
    EXPECT_TRUE(buffer.of(OpKind::PolylineTo).empty());
    EXPECT_TRUE(segmentsWith(markerPen()).empty());

    // The double frame, then the block copy and the time stamps.
    EXPECT_EQ(segmentsWith(framePen()).size(), 8u);
    ASSERT_EQ(window.of(OpKind::BitBlt).size(), 1u);
    EXPECT_EQ(window.ops.back().w, g.graphWidth);
    EXPECT_EQ(window.ops.back().h, g.graphHeight);
    EXPECT_EQ(drawn.startTime, 1000u);
    EXPECT_EQ(drawn.endTime, 1000u);
}

TEST_F(Renderer, LegendGeometryAt1280) {
    render();
    EXPECT_EQ(drawn.legendBoxes[0], (Box{120, 5, 216, 29}));
    EXPECT_EQ(drawn.legendBoxes[1].left, 228);
    EXPECT_EQ(drawn.legendBoxes[2].left, 336);
    EXPECT_EQ(drawn.legendBoxes[3].left, 444);
    // The right edge is exclusive: column 215 still belongs to the box and 216 does not.
    EXPECT_TRUE(drawn.legendBoxes[0].contains(215, 28));
    EXPECT_FALSE(drawn.legendBoxes[0].contains(216, 28));
    const DrawOp* ox = buffer.findText(u"[  OXHb]");
    EXPECT_EQ(ox->x, 120);
    EXPECT_EQ(ox->y, 5);
    EXPECT_EQ(ox->color, colors::kOxHb);
    EXPECT_EQ(ox->font, legendFont(24));
    // Hidden oxHb: a white square outlined in its colour; shown toHb: filled.
    const auto squares = buffer.of(OpKind::Rectangle);
    ASSERT_EQ(squares.size(), 2u);  // oxHb and dxHb are hidden at start-up
    EXPECT_EQ(squares[0]->x, 137);
    EXPECT_EQ(squares[0]->y, 8);
    // For a Rectangle call, w and h hold the right and bottom edges: 137 + 18 = 155 and 8 + 18 =
    // 26. The FillRect calls below hold a true width and height of 18.
    EXPECT_EQ(squares[0]->w, 155);
    EXPECT_EQ(squares[0]->h, 26);
    EXPECT_EQ(squares[0]->brush, std::optional<Rgb>(colors::kWhite));
    EXPECT_EQ(squares[0]->pen, switchOutlinePen(Channel::OxHb));
    bool toHbFilled = false;
    for (const DrawOp* f : buffer.of(OpKind::FillRect))
        if (f->color == colors::kToHb && f->x == 336 + 26 - 9 && f->y == 8 && f->w == 18 && f->h == 18)
            toHbFilled = true;
    EXPECT_TRUE(toHbFilled);
}

TEST_F(Renderer, DateLineAndTracesOfTheShownChannels) {
    load(makeRecord(2000));
    render();
    const DrawOp* date = buffer.findText(u"測定日時 2024年03月09日 10時00分00秒 終了時刻 23時05分07秒");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->x, 120);
    EXPECT_EQ(date->y, 37);
    // toHb and rSO2 on at start-up, one run each over samples 0..899.
    EXPECT_TRUE(traces(Channel::OxHb).empty());
    ASSERT_EQ(traces(Channel::ToHb).size(), 1u);
    const auto rso2 = traces(Channel::Rso2);
    ASSERT_EQ(rso2.size(), 1u);
    // 351 is 60 % of the plot height of 585, measured up from the bottom row 640.
    EXPECT_EQ(rso2[0]->points.front(), (Point{10, 640 - 351}));
    // The window end of 900 is exclusive, so the last point is sample 899.
    EXPECT_EQ(rso2[0]->points.back().x, x(899));
    // rSO2 is drawn before toHb.
    EXPECT_LT(rso2[0], traces(Channel::ToHb)[0]);
}

TEST_F(Renderer, BreakSamplesLeaveGapsPerChannel) {
    MeasurementRecord r = makeRecord(2000);
    for (int i = 100; i <= 140; ++i) {
        // Negative values mark a break for oxHb and dxHb, while rSO2 breaks at 0. For toHb zero
        // counts as data, so its line must go on.
        r.rawOxHb[i] = r.rawDxHb[i] = -1.0f;
        r.rawRso2[i] = 0.0f;
        r.rawToHb[i] = 0.0f;  // a binary file stores 0 here
    }
    load(std::move(r));
    view.showOxHb = view.showDxHb = 1;
    render();
    for (Channel c : {Channel::OxHb, Channel::DxHb, Channel::Rso2}) {
        const auto runs = traces(c);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0]->points.back().x, x(99));
        EXPECT_EQ(runs[1]->points.front().x, x(141));
    }
    const auto toHb = traces(Channel::ToHb);
    ASSERT_EQ(toHb.size(), 1u);
    // At about 1.37 pixels per sample no two samples share a column, so point 101 falls within the
    // zeroed stretch. Zero is clamped to 639, one row inside the plot bottom.
    EXPECT_EQ(toHb[0]->points[101].y, 639);  // runs along the zero line
}

TEST_F(Renderer, SmoothedRso2StillBreaksWhereTheRawValueIsMissing) {
    MeasurementRecord r = makeRecord(2000);
    // The raw value is too small to count as data, although the smoothed one looks valid. The raw
    // value decides, so the line must break here even when the smoothed series is drawn.
    r.rawRso2[300] = 0.005f;
    r.smoothRso2[300] = 55.0f;
    load(std::move(r));
    selection.averageSelection = 4;
    render();
    const auto runs = traces(Channel::Rso2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]->points.back().x, x(299));
    EXPECT_EQ(runs[1]->points.front().x, x(301));
}

TEST_F(Renderer, OneSampleRunLeavesNoMark) {
    MeasurementRecord r = makeRecord(2000);
    // Leaves sample 201 alone between two breaks. A run of one point has nothing to connect to, so
    // only the runs before 200 and after 202 are drawn.
    r.rawRso2[200] = r.rawRso2[202] = 0.0f;
    load(std::move(r));
    render();
    const auto runs = traces(Channel::Rso2);
    ASSERT_EQ(runs.size(), 2u);
    for (const DrawOp* op : runs)
        for (const Point& p : op->points) EXPECT_NE(p.x, x(201));
}

TEST_F(Renderer, WindowStartingAtAnAnchorHasNoMarkerThere) {
    MeasurementRecord r = makeRecord(3000);
    makeAnchor(r, 1000, 40000);
    makeAnchor(r, 1200, 40500);
    load(std::move(r));
    view.windowStart = 1000;
    view.windowEnd = 1900;
    render();
    const auto markers = segmentsWith(markerPen());
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].from, (Point{x(1200), 55}));
    EXPECT_EQ(markers[0].to, (Point{x(1200), 640}));
    // The marker is two pixels wide, drawn as two lines side by side.
    EXPECT_EQ(markers[1].from.x, x(1200) + 1);
    const auto labels = textsIn(colors::kRestartText);
    ASSERT_EQ(labels.size(), 1u);
    // From the end of the segment begun at 1000 (100 s later) to 40500.
    EXPECT_EQ(labels[0]->text, u"11:08:19→11:15:00");
    EXPECT_EQ(labels[0]->x, x(1200) + 4);
    EXPECT_EQ(labels[0]->y, 640 - 18 - 2);
    // A restart breaks the line although both sides have data.
    EXPECT_EQ(traces(Channel::Rso2).size(), 2u);
}

TEST_F(Renderer, CrowdedRestartLabelsStackUpward) {
    MeasurementRecord r = makeRecord(2000);
    // 15 samples apart: about 20 pixels at 1230 / 900 pixels per sample.
    makeAnchor(r, 300, 50000);
    makeAnchor(r, 315, 50100);
    load(std::move(r));
    render();
    // Makes sure the anchors really are too close for labels side by side; otherwise the rows
    // below would prove nothing.
    ASSERT_EQ(x(315) - x(300), 20);
    const auto labels = textsIn(colors::kRestartText);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->y, 640 - 18 * 1 - 2);
    EXPECT_EQ(labels[1]->y, 640 - 18 * 2 - 2);
}

TEST_F(Renderer, TimeAxisHoursPassTwentyFour) {
    load(makeRecord(2000, 23 * 3600 + 59 * 60));
    render();
    // 900 samples, step 60 s: 23:59:00 is the previous tick time itself.
    EXPECT_EQ(buffer.findText(u"23:59:00"), nullptr);
    const DrawOp* t1 = buffer.findText(u"24:00:00");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->x, x(120) + 4);
    EXPECT_EQ(t1->y, 55 + 4);
    ASSERT_NE(buffer.findText(u"24:06:00"), nullptr);
    // One grid line per tick second (two samples per second share it).
    int ticks = 0;
    for (const auto& s : segmentsWith(gridPen()))
        if (s.from.x == s.to.x) ++ticks;
    // Samples 0 to 899 cover 449 s, which holds the multiples of 60 s from 60 to 420: 24:00:00 to
    // 24:06:00.
    EXPECT_EQ(ticks, 7);
}

// A week seen whole (a double-click in the plot): the 1:30:00 ticks used to
// pile some 110 labels into an unreadable smear. The steps go on in hours
// and no two labels of a row touch (a label reaches 4T + 4 past its tick).
TEST_F(Renderer, AWeekSeenWholeHasTimeLabelsThatDoNotTouch) {
    // Two samples per second, hence the last factor.
    const int32_t week = 7 * 24 * 3600 * 2;
    load(makeRecord(week, 8 * 3600));
    view.windowStart = 0;
    view.windowEnd = week - 1;
    render();
    std::vector<const DrawOp*> labels;  // "hh:mm:ss", hours past 99 too
    for (const DrawOp* op : buffer.texts()) {
        const std::u16string& t = op->text;
        // Counting from the end lets hours of three digits through. A restart label would match
        // too, but no restart is added here.
        if (t.size() >= 8 && t[t.size() - 3] == u':' && t[t.size() - 6] == u':') labels.push_back(op);
    }
    ASSERT_GE(labels.size(), 7u) << "a label a day at least";
    for (size_t k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(labels[k]->y, 55 + 4) << "none pushed to the second row";
        // A 12 hour step is about 87 pixels at this scale, above the 68 needed; 6 hours would give
        // only about 43.
        if (k > 0) EXPECT_GE(labels[k]->x - labels[k - 1]->x, 4 * 16 + 4) << "after " << labels[k - 1]->x;
    }
    EXPECT_NE(buffer.findText(u"24:00:00"), nullptr) << "whole days land on midnight";
    EXPECT_NE(buffer.findText(u"144:00:00"), nullptr) << "and go on past 99 hours";
}

// Ignores the view and returns samples 500 to 1400, a range load() cannot set because it starts at
// 0. The counter shows that one drawing asks the hook just once.
struct FixedRange : ViewUpdateHook {
    int calls = 0;
    ViewUpdate update(GraphView&, const GraphGeometry&, const ZoomLevel&, float, int32_t) override {
        ++calls;
        return {0, 500, 1400};
    }
};

TEST_F(Renderer, ViewUpdateHookDecidesTheRange) {
    load(makeRecord(3000));
    FixedRange hook;
    render(&hook);
    EXPECT_EQ(hook.calls, 1);
    const auto runs = traces(Channel::Rso2);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->points.front().x, 10);
}

TEST_F(Renderer, RunLongerThanTheBufferStaysConnected) {
    load(makeRecord(70000));
    view.windowEnd = 69999;
    view.showToHb = 0;
    // Aggregation is off so that every sample adds a point; merged into 1230 columns, the run
    // would be far less likely to fill the buffer.
    render(nullptr, false);
    const auto pieces = traces(Channel::Rso2);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->points.size(), kPolylineBufferPoints + 1);
    // The second piece repeats the last point of the first, otherwise a gap would show where the
    // buffer was flushed.
    EXPECT_EQ(pieces[1]->points.front(), pieces[0]->points.back());
    EXPECT_EQ(pieces[1]->points.back().x, x(69998));
}

TEST_F(Renderer, WindowsOutsideTheSamplesDrawNoData) {
    load(makeRecord(500));
    struct Window {
        int32_t start, end;
    };
    // In turn: a start past the last sample 499, an end before the start, a negative end, and a
    // window of no length.
    for (const Window w : {Window{600, 1500}, Window{400, 100}, Window{0, -5}, Window{499, 499}}) {
        view.windowStart = w.start;
        view.windowEnd = w.end;
        render();
        EXPECT_TRUE(traces(Channel::Rso2).empty()) << w.start << ".." << w.end;
        EXPECT_NE(buffer.findText(u"[Index]"), nullptr);
    }
    // A window reaching before the first sample is drawn from sample 0.
    view.windowStart = -50;
    view.windowEnd = 300;
    render();
    ASSERT_EQ(traces(Channel::Rso2).size(), 1u);
    EXPECT_EQ(traces(Channel::Rso2)[0]->points.front().x, 10);
}

TEST_F(Renderer, CountAndArraysOutOfStepDoNotReadPastTheArrays) {
    MeasurementRecord r = makeRecord(100);
    r.sampleCount = 5000000;  // claims more than the arrays hold
    record = std::move(r);
    view.windowStart = 0;
    // The window is as long as the claimed count, so limiting it by sampleCount alone would still
    // ask for samples the arrays do not hold.
    view.windowEnd = 5000000;
    render();
    EXPECT_FALSE(traces(Channel::Rso2).empty());
}

}  // namespace
}  // namespace vx31
