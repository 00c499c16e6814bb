// SPDX-License-Identifier: Apache-2.0
// The user's markers on the printed page: drawn by the screen's plan at the
// page's own columns, their labels in the page's text calls, nothing
// outside the plot; a page without markers stays call for call the same.

#include <gtest/gtest.h>

#include "graph/DrawingResources.h"
#include "graph/GoldenSupport.h"
#include "graph/GraphTestSupport.h"
#include "output/Printing.h"
#include "platform/testing/RecordingSurface.h"

namespace vx31 {
namespace {

// Prints a synthetic recording with and without user markers onto a recording page and checks the
// drawing calls. SetUp fixes the record, the window and the plot box; print then clears the page
// and draws it with the given markers, so each check sees the last print only. Lines, bands and
// hatching are told apart by colour. A restart on the same sample as one marker gives the column
// that the marker must share.
constexpr int kDpi = 300;

class PageMarkers : public ::testing::Test {
protected:
    GraphGeometry g = test::screen1280();
    MeasurementRecord record = test::makeRecord(3000);
    GraphView view;
    // A4 landscape in whole dots, rounded down: 300 x 2970 / 254 = 3507 by 300 x 2100 / 254 =
    // 2480.
    RecordingSurface page{kDpi * 297 * 10 / 254, kDpi * 210 * 10 / 254, kDpi};
    Box plot;

    void SetUp() override {
        // A restart without a pause at sample 300 (150 s after 10:00:00): its
        // marker lines show the page's column of that sample.
        test::makeAnchor(record, 300, 10 * 3600 + 150);
        resetWindowAfterLoad(view, record.durationHalfSeconds, g.samplesPerWidth);
        plot = pageMedium(computePageQuantities(kDpi, kDpi, g), g).plot;
    }
    void print(const std::vector<Marker>* markers) {
        // Without this the calls of an earlier print would stay in the list and enter the hash and
        // the counts.
        page.ops.clear();
        PrintContext ctx{record, view, g, ViewSelection{}, u"/data/M.VMR"};
        ctx.markers = markers;
        drawPrintedPage(page, ctx, advancePrintView(view, ctx));
    }
    // Gives the x of each vertical segment of one colour, in drawing order, so the first entry
    // belongs to the line drawn first.
    std::vector<int> verticalLinesIn(Rgb colour) const {
        std::vector<int> out;
        for (const auto& s : page.segments())
            if (s.pen.color == colour && s.from.x == s.to.x) out.push_back(s.from.x);
        return out;
    }
};

TEST_F(PageMarkers, LinesStandAtThePagesColumnsAndLabelsAreInTheTextCalls) {
    // The first marker lies on the restart's sample, and the second only two samples on, so their
    // labels would overlap in one row. The third has a duration, and the fourth has one and is
    // excluded; they should appear as bands.
    const std::vector<Marker> markers = {
        {300, 0, "大動脈遮断", false, ""},
        {302, 0, "輸血", false, ""},
        {100, 120, "人工心肺開始", false, ""},
        {450, 60, "プローブ外れ", true, ""},
    };
    print(&markers);
    const std::vector<int> restart = verticalLinesIn(colors::kMarker);
    ASSERT_EQ(restart.size(), 2u);
    const std::vector<int> ours = verticalLinesIn(colors::kUserMarker);
    // Only the two markers of duration 0 draw lines in this colour.
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0], restart[0]) << "the marker's line is not at its sample's page column";
    EXPECT_GT(ours[1], ours[0]);

    for (const char16_t* label : {u"大動脈遮断", u"輸血", u"人工心肺開始", u"プローブ外れ"}) {
        const DrawOp* op = page.findText(label);
        ASSERT_NE(op, nullptr) << "missing label";
        EXPECT_GT(op->x, plot.left);
        EXPECT_LE(op->x + page.textWidth(op->text), plot.right);
        EXPECT_GT(op->y, plot.top);
        EXPECT_LT(op->y + op->font.height, plot.bottom);
    }
    EXPECT_NE(page.findText(u"大動脈遮断")->y, page.findText(u"輸血")->y) << "overlapping labels not staggered";

    for (Rgb band : {colors::kUserMarkerBand, colors::kExcludedBand}) {
        int fills = 0;
        for (const DrawOp* op : page.of(OpKind::FillRect)) {
            if (op->color != band) continue;
            ++fills;
            EXPECT_GT(op->x, plot.left);
            EXPECT_LE(op->x + op->w, plot.right);
            EXPECT_GT(op->y, plot.top);
            EXPECT_LE(op->y + op->h, plot.bottom);
        }
        // One band of each colour: the plain one from the marker at 100, the excluded one from
        // that at 450.
        EXPECT_EQ(fills, 1);
    }
    int hatch = 0;
    for (const auto& s : page.segments()) {
        if (s.pen.color != colors::kExcludedHatch) continue;
        ++hatch;
        for (Point p : {s.from, s.to}) {
            EXPECT_GT(p.x, plot.left);
            EXPECT_LE(p.x, plot.right);
            EXPECT_GE(p.y, plot.top);
            EXPECT_LE(p.y, plot.bottom);
        }
    }
    EXPECT_GT(hatch, 5);
}

// A null pointer and an empty list must give the same calls, so a caller may pass either when
// there is nothing to mark.
TEST_F(PageMarkers, WithoutMarkersThePageIsCallForCallTheSame) {
    print(nullptr);
    const uint64_t none = test::callListHash(page);
    const std::vector<Marker> empty;
    print(&empty);
    EXPECT_EQ(test::callListHash(page), none);
}

}  // namespace
}  // namespace vx31
