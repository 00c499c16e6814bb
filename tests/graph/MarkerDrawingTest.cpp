// SPDX-License-Identifier: Apache-2.0
// The user's markers on the screen: where they fall on the samples, how they
// are drawn (lines, bands, hatching, staggered labels, all inside the plot),
// that a drawing without them stays call for call what it was, and the
// pointer read-out naming them.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "GoldenSupport.h"
#include "GraphTestSupport.h"
#include "analysis/Statistics.h"
#include "graph/DrawingMedium.h"
#include "graph/DrawingResources.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphScale.h"
#include "graph/MarkerColumns.h"
#include "graph/MarkerPlacement.h"
#include "graph/PointerReadout.h"
#include "platform/testing/RecordingSurface.h"

namespace vx31 {
namespace {

using test::makeAnchor;
using test::makeRecord;

Marker point(int64_t onset, const char* label) { return {onset, 0, label, false, ""}; }
Marker interval(int64_t onset, int64_t duration, const char* label, bool exclude = false) {
    return {onset, duration, label, exclude, ""};
}

// Records whose elapsed clock is not simply the sample index.
struct ClockCase {
    const char* name;
    MeasurementRecord record;
};

std::vector<ClockCase> clockCases() {
    std::vector<ClockCase> out;
    out.push_back({"plain", makeRecord(3000)});
    // From 23:59:00: past midnight, paused until 00:14:00, then 00:30:00 and
    // 00:35:00.
    MeasurementRecord restarts = makeRecord(3000, 23 * 3600 + 59 * 60);
    makeAnchor(restarts, 1000, 14 * 60);
    makeAnchor(restarts, 2000, 30 * 60);
    makeAnchor(restarts, 2500, 35 * 60);
    out.push_back({"restarts over midnight", std::move(restarts)});
    // Thirty hours without a time stamp, then a restart: it lies on the day
    // after the previous sample, not one day after the start.
    MeasurementRecord longRun = makeRecord(30 * 7200 + 2000, 20 * 3600);
    makeAnchor(longRun, 30 * 7200, 2 * 3600 + 600);
    out.push_back({"thirty hours then a restart", std::move(longRun)});
    MeasurementRecord unstamped = makeRecord(3000, 8 * 3600);
    unstamped.sampleTime[0] = -1;  // timed from the header
    makeAnchor(unstamped, 1500, 8 * 3600 + 1200);
    out.push_back({"first sample without a time stamp", std::move(unstamped)});
    return out;
}

// The samples a marker stands on, by brute force over every sample's
// elapsed time: an interval's every sample inside it (as runs), a point's
// every sample where the clock first reaches its time.
std::vector<std::pair<int32_t, int32_t>> expectedRuns(const std::vector<int64_t>& elapsed, const Marker& m,
                                                      int32_t limit) {
    std::vector<std::pair<int32_t, int32_t>> out;
    const int64_t from = m.onsetHalfSeconds, to = from + m.durationHalfSeconds;
    for (int32_t i = 0; i < limit; ++i) {
        const int64_t e = elapsed[static_cast<size_t>(i)];
        if (m.durationHalfSeconds == 0) {
            if (e >= from && (i == 0 || elapsed[static_cast<size_t>(i) - 1] < from)) out.push_back({i, i});
        } else if (e >= from && e < to) {
            if (!out.empty() && out.back().second == i)
                out.back().second = i + 1;
            else
                out.push_back({i, i + 1});
        }
    }
    return out;
}

TEST(MarkerPlacement, MarkersFallOnTheSamplesTheStatisticsCountThem) {
    std::vector<ClockCase> cases = clockCases();
    // A restart that set the clock back 300 s: elapsed 1200 .. 1499 twice.
    MeasurementRecord back = makeRecord(3000, 10 * 3600);
    makeAnchor(back, 1500, 10 * 3600 + 600);
    cases.push_back({"a restart 300 s back", std::move(back)});
    for (const ClockCase& c : cases) {
        const std::vector<int64_t> elapsed = elapsedOfSamples(c.record);
        const int64_t last = *std::max_element(elapsed.begin(), elapsed.end());
        std::vector<Marker> markers;
        for (int64_t at : {int64_t{0}, int64_t{1}, int64_t{999}, int64_t{1000}, int64_t{1300}, int64_t{1700},
                           int64_t{1801}, int64_t{2600}, last - 3, last, last + 5, int64_t{216500}})
            markers.push_back(point(at, "p"));
        markers.push_back(interval(900, 1500, "i"));
        markers.push_back(interval(1250, 100, "twice after a step back"));
        markers.push_back(interval(last - 10, 100, "runs past the end"));
        for (const int32_t limit : {c.record.sampleCount, int32_t{1400}}) {
            const auto spans = placeMarkers(c.record, markers, limit);
            for (size_t k = 0; k < markers.size(); ++k) {
                std::vector<std::pair<int32_t, int32_t>> got;
                for (const MarkerSpan& s : spans)
                    if (s.marker == k) got.push_back({s.first, s.end});
                EXPECT_EQ(got, expectedRuns(elapsed, markers[k], limit))
                    << c.name << " onset " << markers[k].onsetHalfSeconds << " limit " << limit;
            }
        }
    }
}

class MarkerScreen : public ::testing::Test {
protected:
    GraphGeometry g = test::screen1280();  // plot 10..1240 x 55..640, T 16
    DrawingMedium medium = screenMedium(g);
    RecordingSurface buffer{g.graphWidth, g.graphHeight};
    GraphView view;
    ViewSelection selection;
    MeasurementRecord record = makeRecord(3000);

    void SetUp() override {
        view.showOxHb = view.showDxHb = true;
        resetWindowAfterLoad(view, record.durationHalfSeconds, g.samplesPerWidth);
    }
    void render(const std::vector<Marker>* markers) {
        buffer.ops.clear();
        const ViewUpdate frame = advanceScreenView(view, g, selection, record.sampleCount);
        GraphRenderContext ctx{buffer, nullptr, record, view, g, selection};
        ctx.markers = markers;
        renderGraph(ctx, frame);
    }
    int x(int32_t i) const {
        return HorizontalScale(visibleRange(view.windowStart, view.windowEnd, record.sampleCount), pixelsPerSample(g),
                               g.samplesPerWidth)
            .x(i);
    }
    std::vector<size_t> indicesWith(const PenSpec& pen) const {
        std::vector<size_t> out;
        for (size_t k = 0; k < buffer.ops.size(); ++k)
            if (buffer.ops[k].kind == OpKind::LineTo && buffer.ops[k].pen == pen) out.push_back(k);
        return out;
    }
    const DrawOp* fill(Rgb color) const {
        for (const DrawOp* op : buffer.of(OpKind::FillRect))
            if (op->color == color) return op;
        return nullptr;
    }
    // Every call in a marker colour, checked against the inside of the plot.
    void expectInsidePlot() {
        const Box& p = medium.plot;
        const Rgb colours[] = {colors::kUserMarker,   colors::kUserMarkerText, colors::kUserMarkerBand,
                               colors::kExcludedBand, colors::kExcludedHatch,  colors::kExcludedText};
        auto ours = [&](Rgb c) { return std::find(std::begin(colours), std::end(colours), c) != std::end(colours); };
        for (const auto& s : buffer.segments()) {
            if (!ours(s.pen.color)) continue;
            for (Point q : {s.from, s.to}) {
                EXPECT_GE(q.x, p.left);
                EXPECT_LE(q.x, p.right);
                EXPECT_GE(q.y, p.top - 1);  // a line's excluded end point may lie one pixel beyond
                EXPECT_LE(q.y, p.bottom);
            }
        }
        for (const DrawOp* op : buffer.of(OpKind::FillRect)) {
            if (!ours(op->color)) continue;
            EXPECT_GT(op->x, p.left);
            EXPECT_LE(op->x + op->w, p.right);
            EXPECT_GT(op->y, p.top);
            EXPECT_LE(op->y + op->h, p.bottom);
        }
        for (const DrawOp* op : buffer.texts()) {
            if (!ours(op->color)) continue;
            EXPECT_GT(op->x, p.left) << "label left of the plot";
            EXPECT_LE(op->x + buffer.textWidth(op->text), p.right) << "label right of the plot";
            EXPECT_GT(op->y, p.top);
            EXPECT_LE(op->y + op->font.height, p.bottom);
        }
    }
};

TEST_F(MarkerScreen, LinesBandsHatchingAndStaggeredLabelsLieWhereTheirSamplesAreAndInsideThePlot) {
    const std::vector<Marker> markers = {
        point(100, "麻酔導入"),
        point(104, "手術開始"),
        point(108, "体位変換"),
        interval(200, 100, "輸血"),
        interval(400, 60, "アーチファクト", true),
        point(view.windowEnd - 3, "遮断解除"),
    };
    render(&markers);

    // Point markers: a line across the plot at the sample's column, under
    // the traces.
    const PenSpec line{1, colors::kUserMarker};
    const std::vector<size_t> lines = indicesWith(line);
    ASSERT_EQ(lines.size(), 4u);
    std::vector<int> columns;
    for (size_t k : lines) {
        const DrawOp& op = buffer.ops[k];
        EXPECT_EQ(op.points[0].x, op.points[1].x) << "not vertical";
        EXPECT_EQ(op.points[0].y, medium.plot.top);
        EXPECT_EQ(op.points[1].y, medium.plot.bottom);
        columns.push_back(op.points[0].x);
    }
    EXPECT_EQ(columns, (std::vector<int>{x(100), x(104), x(108), x(view.windowEnd - 3)}));
    const auto polylines = buffer.of(OpKind::PolylineTo);
    ASSERT_FALSE(polylines.empty());
    EXPECT_LT(&buffer.ops[lines.back()], polylines.front()) << "a marker line drawn over the traces";

    // The interval: a light band from its first sample to its end.
    const DrawOp* band = fill(colors::kUserMarkerBand);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->x, x(200));
    EXPECT_EQ(band->x + band->w, x(300));
    // The excluded one: grey and hatched, the hatching inside its band.
    const DrawOp* excluded = fill(colors::kExcludedBand);
    ASSERT_NE(excluded, nullptr);
    EXPECT_EQ(excluded->x, x(400));
    EXPECT_EQ(excluded->x + excluded->w, x(460));
    int hatchLines = 0;
    for (const auto& s : buffer.segments()) {
        if (s.pen.color != colors::kExcludedHatch) continue;
        ++hatchLines;
        EXPECT_GE(std::min(s.from.x, s.to.x), x(400));
        EXPECT_LE(std::max(s.from.x, s.to.x), x(460));
    }
    EXPECT_GT(hatchLines, 10);

    // Every label is there, below the time labels; the three that would
    // overlap take different rows and none overlaps another in its row.
    std::vector<const DrawOp*> labels;
    for (const DrawOp* op : buffer.texts())
        if (op->color == colors::kUserMarkerText || op->color == colors::kExcludedText) labels.push_back(op);
    ASSERT_EQ(labels.size(), 6u);
    for (const char16_t* want : {u"麻酔導入", u"手術開始", u"体位変換", u"輸血", u"遮断解除"}) {
        const DrawOp* op = buffer.findText(want);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->color, colors::kUserMarkerText);
    }
    EXPECT_EQ(buffer.findText(u"アーチファクト")->color, colors::kExcludedText);
    const int below = medium.timeLabelRows[1] + medium.labelFont.height;
    for (const DrawOp* a : labels) {
        EXPECT_GE(a->y, below) << "marker label over the time labels";
        for (const DrawOp* b : labels) {
            if (a == b || a->y != b->y) continue;
            const bool apart = a->x + buffer.textWidth(a->text) <= b->x || b->x + buffer.textWidth(b->text) <= a->x;
            EXPECT_TRUE(apart) << "overlapping labels in one row";
        }
    }
    EXPECT_NE(buffer.findText(u"麻酔導入")->y, buffer.findText(u"手術開始")->y);
    EXPECT_NE(buffer.findText(u"手術開始")->y, buffer.findText(u"体位変換")->y);
    // The label near the right edge is moved into the plot.
    const DrawOp* last = buffer.findText(u"遮断解除");
    EXPECT_LT(last->x, x(view.windowEnd - 3));
    expectInsidePlot();
}

TEST_F(MarkerScreen, AnIntervalBegunBeforeTheWindowRunsFromThePlotEdgeWithItsLabel) {
    view.windowStart = 250;
    view.windowEnd = 250 + g.samplesPerWidth;
    const std::vector<Marker> markers = {interval(200, 2000, "人工心肺開始"), point(100, "麻酔導入"),
                                         point(2900, "手術終了")};
    render(&markers);
    const DrawOp* band = fill(colors::kUserMarkerBand);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->x, medium.plot.left + medium.thin);
    EXPECT_EQ(band->x + band->w, medium.plot.right);
    ASSERT_NE(buffer.findText(u"人工心肺開始"), nullptr);
    // The points outside the window draw nothing.
    EXPECT_TRUE(indicesWith({1, colors::kUserMarker}).empty());
    EXPECT_EQ(buffer.findText(u"麻酔導入"), nullptr);
    EXPECT_EQ(buffer.findText(u"手術終了"), nullptr);
    expectInsidePlot();
}

TEST_F(MarkerScreen, WithoutMarkersTheDrawingIsCallForCallTheSame) {
    render(nullptr);
    const uint64_t none = test::callListHash(buffer);
    const std::vector<Marker> empty;
    render(&empty);
    EXPECT_EQ(test::callListHash(buffer), none);
    // Markers only outside the window leave it as it was, too.
    const std::vector<Marker> elsewhere = {point(2500, "a"), interval(2600, 100, "b", true)};
    render(&elsewhere);
    EXPECT_EQ(test::callListHash(buffer), none);
    const std::vector<Marker> one = {point(100, "a")};
    render(&one);
    EXPECT_NE(test::callListHash(buffer), none);
}

TEST_F(MarkerScreen, CrowdedLabelsFillTheRowsAndTheRestAreLeftOutRatherThanDrawnOverThem) {
    std::vector<Marker> markers;
    for (int k = 0; k < 7; ++k) markers.push_back(point(100 + k, "輸血"));
    render(&markers);
    EXPECT_EQ(indicesWith({1, colors::kUserMarker}).size(), 7u) << "every line stays";
    std::vector<int> rows;
    for (const DrawOp* op : buffer.texts())
        if (op->color == colors::kUserMarkerText) rows.push_back(op->y);
    ASSERT_EQ(rows.size(), 4u);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(std::unique(rows.begin(), rows.end()), rows.end()) << "two labels in one row";
    expectInsidePlot();
}

TEST_F(MarkerScreen, ALabelWiderThanThePlotIsCutToIt) {
    const std::vector<Marker> markers = {point(300, std::string(400, 'w').c_str())};
    render(&markers);
    const auto texts = buffer.texts();
    const auto it =
        std::find_if(texts.begin(), texts.end(), [](const DrawOp* op) { return op->color == colors::kUserMarkerText; });
    ASSERT_NE(it, texts.end());
    EXPECT_LT((*it)->text.size(), 400u);
    expectInsidePlot();
}

// The read-out names the markers it is given (the caller chose them by the
// menu's rule), an excluded one as such; the columns that rule decides by
// are where the drawing puts the lines.
TEST_F(MarkerScreen, PointerReadoutNamesTheMarkersUnderThePointerItIsGiven) {
    render(nullptr);
    const std::vector<Marker> markers = {point(100, "輸血"), interval(200, 100, "人工心肺開始"),
                                         interval(400, 60, "アーチファクト", true), point(2900, "later")};
    const int y = g.plotTop + 100;
    const std::u16string text = *pointerReadout(record, view, g, selection, x(430), y, {markers[0], markers[2]});
    EXPECT_NE(text.find(sourceWords(Message(MessageId::ReadoutMarker, {u"輸血"}))), std::u16string::npos);
    EXPECT_NE(text.find(sourceWords(Message(MessageId::ReadoutExcludedMarker, {u"アーチファクト"}))),
              std::u16string::npos);
    EXPECT_EQ(text.find(u"人工心肺開始"), std::u16string::npos);
    EXPECT_EQ(pointerReadout(record, view, g, selection, x(150), y),
              pointerReadout(record, view, g, selection, x(150), y, {}));

    // The columns near x(420): lines where the drawing puts them; a marker
    // beyond the reach left out, not placed at the reach's edge, where it
    // would seem under the pointer.
    const std::vector<MarkerColumns> columns = markerColumnsNear(record, view, g, markers, x(420), 4);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].from, x(100));
    EXPECT_EQ(columns[0].to, x(100));
    EXPECT_EQ(columns[1].from, x(200));
    EXPECT_EQ(columns[1].to, x(300));
    EXPECT_EQ(columns[2].from, x(400));
    EXPECT_EQ(columns[2].to, kBeyondColumn) << "its end lies beyond the reach";
}

}  // namespace
}  // namespace vx31
