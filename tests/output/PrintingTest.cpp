// SPDX-License-Identifier: Apache-2.0
// The printed page, drawn onto the recording surface at 600 dpi for a
// 1280-pixel screen (graph area 1250 x 660, plot top 55, width 1230, height
// 585, text unit 16, legend unit 24).

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "data/MeasurementRecord.h"
#include "graph/DrawingResources.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphScale.h"
#include "output/Printing.h"
#include "platform/testing/RecordingSurface.h"
#include "platform/testing/ScriptedServices.h"

namespace vx31 {
namespace {

// A page of A4 landscape at 600 dpi that records what is drawn on it.
class RecordingPrintJob : public PrintJob {
public:
    // The log is kept by reference and must outlive the job. The print command takes ownership of
    // the job, so the calls can be read afterwards only because the test owns the vector.
    explicit RecordingPrintJob(std::vector<std::string>& calls) : calls_(calls) {}
    DrawingSurface& surface() override { return page; }
    bool startDocument(std::u16string_view name) override {
        // Only whether a name was given is logged, not the name, so the expected list can show
        // that the document starts without one.
        calls_.push_back(name.empty() ? "startDocument()" : "startDocument(name)");
        return true;
    }
    bool startPage() override { return calls_.push_back("startPage"), true; }
    bool endPage() override { return calls_.push_back("endPage"), true; }
    bool endDocument() override { return calls_.push_back("endDocument"), true; }
    void abortDocument() override { calls_.push_back("abort"); }
    // 297 mm and 210 mm at 600 dpi are 7015.7 and 4960.6 dots, here rounded to the nearest.
    RecordingSurface page{7016, 4961, 600};

private:
    std::vector<std::string>& calls_;
};

// Holds a small measurement, its view and the settings a print needs. Tests change these fields
// first and then call draw or context, which pick up the values of that moment.
class PrintingTest : public ::testing::Test {
protected:
    PrintingTest() : geometry(computeGraphGeometry(ScreenMetrics{1280, 960, 20})) {
        record.initialise();
        fill(100);
        view.windowStart = 0;
        view.windowEnd = 100;
    }

    // n samples from 10:00:00, one anchor at sample 0.
    void fill(int n) {
        // Rewrites all n samples and their clock times, so anchors and special values must be set
        // after a call to fill, not before. The window is left alone and must be widened by the
        // caller.
        record.sampleCount = n;
        record.durationHalfSeconds = n;
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<size_t>(i);
            // Clock times are seconds of the day, 36000 being 10 x 3600. A value of -1 marks a
            // sample without a time of its own.
            record.sampleTime[k] = i == 0 ? 36000 : -1;
            // Raw and smoothed values are equal, so the choice of arrays does not matter until a
            // test changes one of them.
            record.rawRso2[k] = record.smoothRso2[k] = 70.0f;
            record.rawOxHb[k] = record.smoothOxHb[k] = 0.5f;
            record.rawDxHb[k] = record.smoothDxHb[k] = 0.2f;
            record.rawToHb[k] = record.smoothToHb[k] = 0.7f;
        }
    }
    // A clock time on a later sample makes it a restart, which breaks the traces there.
    void anchor(int i, int32_t seconds) { record.sampleTime[static_cast<size_t>(i)] = seconds; }

    PrintContext context() {
        PrintContext c{record, view, geometry, selection, fileLabel};
        // Keeps one point for each sample in the traces, so the tests can count points and find a
        // sample by its index.
        c.aggregateColumns = false;
        return c;
    }
    // Goes through advancePrintView like a real print, so it can change view. Tests that check the
    // view must mind when they call it.
    RecordingSurface draw() {
        RecordingSurface page(7016, 4961, 600);
        drawPrintedPage(page, context(), advancePrintView(view, context()));
        return page;
    }
    // Finds a channel's traces by pen colour alone. The pointers lead into the page's own list, so
    // the page must stay alive while they are used.
    static std::vector<const DrawOp*> polylinesOf(const RecordingSurface& page, Channel c) {
        std::vector<const DrawOp*> out;
        for (const DrawOp* op : page.of(OpKind::PolylineTo))
            if (op->pen.color == channelColor(c)) out.push_back(op);
        return out;
    }

    GraphGeometry geometry;
    MeasurementRecord record;
    GraphView view;
    ViewSelection selection;
    std::optional<std::u16string> fileLabel;
};

TEST(PageQuantities, FromThePrinterResolution) {
    const GraphGeometry g = computeGraphGeometry(ScreenMetrics{1280, 960, 20});
    ASSERT_EQ(g.graphWidth, 1250);
    ASSERT_EQ(g.graphHeight, 660);
    // f = 600 x min(267 / (1250 x 25.4), 165 / (660 x 25.4)) = 5.0457 (the width decides).
    const PageQuantities q = computePageQuantities(600, 600, g);
    EXPECT_NEAR(q.f, 5.04567, 1e-4);
    // 10 mm at 600 dpi is 236.2, cut to 236. The other lengths are screen pixels times f, also
    // cut: the left edge is 236 + 10 f = 286, the top 236 + 55 f = 513, the width 1230 f = 6206
    // and the height 585 f = 2951.
    EXPECT_EQ(q.cmX, 236);
    EXPECT_EQ(q.cmY, 236);
    EXPECT_EQ(q.plotLeft, 286);
    EXPECT_EQ(q.plotTop, 513);
    EXPECT_EQ(q.plotWidth, 6206);
    EXPECT_EQ(q.plotHeight, 2951);
    EXPECT_EQ(q.line, 80);
    EXPECT_EQ(q.legend, 121);
    EXPECT_EQ(q.thin, 5);
    EXPECT_EQ(q.thick, 10);
    EXPECT_EQ(q.gap, 20);
    EXPECT_EQ(q.titleRise, 90);
    EXPECT_EQ(q.labelRise, 90);
    EXPECT_EQ(q.labelFontHeight, 80);
    EXPECT_EQ(q.legendFontHeight, 121);

    // Unequal resolutions: the scale follows the vertical one, the graph's
    // horizontal offset is 10 mm down-resolution and its vertical one 10 mm across.
    const PageQuantities r = computePageQuantities(600, 300, g);
    // The values are crossed on purpose: with 600 across and 300 down, the horizontal offset is 10
    // mm at 300 dpi, or 118 dots, and would be 236 if each axis used its own resolution.
    EXPECT_EQ(r.cmX, 236);
    EXPECT_EQ(r.cmY, 118);
    EXPECT_NEAR(r.f, 5.04567 / 2, 1e-4);
    // The plot begins at screen column 10, so mapping that column must give the same dot as
    // plotLeft, also at unequal resolutions.
    EXPECT_EQ(r.pageX(10), r.plotLeft);
}

TEST_F(PrintingTest, CommandNeedsAMeasurementAndAnAcceptedDialog) {
    ScriptedServices services;
    std::vector<std::string> calls;
    int dialogs = 0;
    services.printAnswer = [&]() -> std::unique_ptr<PrintJob> {
        ++dialogs;
        return nullptr;  // cancelled
    };
    // Without samples the command must give up before it opens the dialog, which the count of 0
    // shows.
    record.sampleCount = 0;
    EXPECT_FALSE(printMeasurement(services, view, context()));
    EXPECT_EQ(dialogs, 0);
    record.sampleCount = 100;
    EXPECT_FALSE(printMeasurement(services, view, context()));
    EXPECT_EQ(dialogs, 1);

    RecordingPrintJob* job = nullptr;
    services.printAnswer = [&]() -> std::unique_ptr<PrintJob> {
        auto j = std::make_unique<RecordingPrintJob>(calls);
        job = j.get();
        // Ownership passes to the command here.
        return j;
    };
    EXPECT_TRUE(printMeasurement(services, view, context()));
    // The order matters as much as the calls: the page is closed before the document, and no abort
    // appears.
    EXPECT_EQ(calls, (std::vector<std::string>{"startDocument()", "startPage", "endPage", "endDocument"}));
    EXPECT_TRUE(services.messages.empty());
}

// A paper printer's answers stay unexamined and silent; a printer that makes
// a file (the PDF printer) is heard when the file was not made, in the
// exports' words and with their empty caption.
TEST_F(PrintingTest, OnlyAFileThatWasNotMadeIsTold) {
    struct Outcome : RecordingPrintJob {
        using RecordingPrintJob::RecordingPrintJob;
        // Returns the scripted answer without logging it, so only the message and the return value
        // are checked in this test.
        bool endDocument() override { return ended; }
        std::u16string outputFile() const override { return file; }
        FileWriteResult outputResult() const override { return result; }
        bool ended = true;
        std::u16string file;
        FileWriteResult result;
    };
    struct Case {
        const char* name;
        std::u16string file;
        FileWriteResult result;
        bool ended;
        bool printed;
        std::u16string message;
    };
    // An empty file name stands for a paper printer: its failed end still counts as printed and
    // brings no message. With a file name, EEXIST gets the sentence about an existing name, and
    // the other error gets the general sentence with its cause on a second line.
    const Case cases[] = {
        {"failing paper printer", u"", {}, false, true, u""},
        {"file made", u"/tmp/x.pdf", {}, true, true, u""},
        {"file exists",
         u"/tmp/x.pdf",
         {EEXIST, "File exists"},
         false,
         false,
         u"/tmp/x.pdf は存在します。ファイル名を変更して下さい。"},
        {"disk full",
         u"/tmp/x.pdf",
         {ENOSPC, "No space left on device"},
         false,
         false,
         u"ファイルを保存できません。\nNo space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServices services;
        std::vector<std::string> calls;
        services.printAnswer = [&]() -> std::unique_ptr<PrintJob> {
            auto job = std::make_unique<Outcome>(calls);
            // The outcome is set before the job is handed over, since the test has no hold on it
            // afterwards.
            job->ended = c.ended, job->file = c.file, job->result = c.result;
            return job;
        };
        EXPECT_EQ(printMeasurement(services, view, context()), c.printed);
        if (c.message.empty()) {
            EXPECT_TRUE(services.messages.empty());
        } else {
            ASSERT_EQ(services.messages.size(), 1u);
            EXPECT_EQ(services.messages[0].text, c.message);
            EXPECT_EQ(services.messages[0].caption, std::u16string());
        }
    }
}

// The dialog's refusal of an existing name for the PDF printer speaks in the
// exports' words; the dialog stays open and nothing is printed until it ends.
TEST_F(PrintingTest, TheDialogTellsAnExistingNameAsTheExportsDo) {
    struct Refusing : ScriptedServices {
        // Calls the notice while the dialog is still open, as a dialog does that refuses a name,
        // and then returns no job. The one message expected below must therefore come from the
        // notice, not from a finished print.
        std::unique_ptr<PrintJob> printDialogToNewFile(const ExistingFileNotice& existing,
                                                       std::u16string_view) override {
            existing(u"/tmp/x.pdf");
            return nullptr;  // then cancelled
        }
    } services;
    EXPECT_FALSE(printMeasurement(services, view, context()));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"/tmp/x.pdf は存在します。ファイル名を変更して下さい。");
    EXPECT_EQ(services.messages[0].caption, std::u16string());
}

TEST_F(PrintingTest, HeaderWithLegendOfShownChannelsClosingUp) {
    // The two hidden channels stand before and between the shown ones. The legend must not keep
    // gaps for them, so DXHb moves to the first place and StO2 follows directly.
    view.showOxHb = 0, view.showDxHb = 1, view.showToHb = 0, view.showRso2 = 1;
    // Minutes and seconds that are not set here are expected as 00 in the header.
    record.startYear = 12, record.startMonth = 3, record.startDay = 4;
    record.startHour = 10, record.endHour = 11, record.endMinute = 5;
    const RecordingSurface page = draw();

    EXPECT_EQ(page.findText(u"[OXHb]"), nullptr);
    EXPECT_EQ(page.findText(u"[TOHb]"), nullptr);
    const DrawOp* dx = page.findText(u"[DXHb]");
    const DrawOp* st = page.findText(u"[StO2]");
    ASSERT_TRUE(dx && st);
    // x from cmX + 5 legend = 841, then 7 x 121 / 2 = 423 further; y = cmY + 5f.
    EXPECT_EQ(dx->x, 841);
    EXPECT_EQ(st->x, 1264);
    // 236 + 5 x 5.0457 = 261.2, cut to 261.
    EXPECT_EQ(dx->y, 261);
    EXPECT_EQ(dx->color, colors::kDxHb);
    EXPECT_EQ(st->color, colors::kRso2);
    EXPECT_EQ(dx->font, (FontSpec{121, true, u"ＭＳ ゴシック"}));

    const DrawOp* date = page.findText(u"測定日時 2012年03月04日 10時00分00秒 終了時刻 11時05分00秒");
    ASSERT_NE(date, nullptr);
    // This is 841, the same left edge as the first legend entry.
    EXPECT_EQ(date->x, 236 + 5 * 121);
    // The rise of 90 above the plot top at 513 puts the text at 423.
    EXPECT_EQ(date->y, 513 - 90);
    EXPECT_EQ(date->font, (FontSpec{80, true, u"ＭＳ ゴシック"}));
    EXPECT_EQ(date->color, colors::kText);
    const DrawOp* index = page.findText(u"[Index]");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->x, 286 + 6206 - 317);
    ASSERT_NE(page.findText(u"rSO2[%]"), nullptr);
    EXPECT_EQ(page.findText(u"rSO2[%]")->x, 296);
}

TEST_F(PrintingTest, ValueLabelsAtTheirPagePositions) {
    const RecordingSurface page = draw();
    // baseP = trunc(640 f + 236) = 3465; line 1 sits 2951 / 5 higher, less the label rise.
    const DrawOp* index = page.findText(u"0.200");
    ASSERT_NE(index, nullptr);
    // 6492 is the right edge of the plot, 286 + 6206. The index labels stand inward from it, the
    // percent labels inward from the left edge.
    EXPECT_EQ(index->x, 6492 - 248);  // 80 x 3.1
    // 3465 - 590 - 90 = 2785. The percent label of the same line must share this height, as both
    // name one grid line.
    EXPECT_EQ(index->y, 3465 - 590 - 90);
    const DrawOp* percent = page.findText(u"20.0");
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->x, 306);
    EXPECT_EQ(percent->y, index->y);
    // Lines 0 and 5 lie on the frame: no labels there.
    EXPECT_EQ(page.findText(u"1.000"), nullptr);
    EXPECT_EQ(page.findText(u"0.000"), nullptr);
}

TEST_F(PrintingTest, TheLastSampleIsNeverDrawn) {
    view.showToHb = 1, view.showRso2 = 0;
    const RecordingSurface page = draw();
    const auto runs = polylinesOf(page, Channel::ToHb);
    ASSERT_EQ(runs.size(), 1u);
    // Samples 0 .. 98 of 100 (the start position is recorded first).
    EXPECT_EQ(runs[0]->points.size(), 1u + 99u);
    const PageQuantities q = computePageQuantities(600, 600, geometry);
    // The expected column is worked out with the same scale the screen uses, and then mapped to
    // the page.
    const HorizontalScale hs(visibleRange(0, 100, 100), pixelsPerSample(geometry), geometry.samplesPerWidth);
    EXPECT_EQ(runs[0]->points.front().x, q.plotLeft);
    EXPECT_EQ(runs[0]->points.back().x, q.pageX(hs.x(98)));
    EXPECT_EQ(runs[0]->pen, (PenSpec{10, colors::kToHb}));
}

TEST_F(PrintingTest, PaperDataTests) {
    view.showOxHb = 1, view.showToHb = 0, view.showRso2 = 1;
    // Only the raw array is changed, and the default selection draws that one.
    record.rawRso2[30] = 0.005f;  // breaks the screen trace, not the paper one
    record.rawRso2[60] = 0.0f;    // breaks both
    record.rawOxHb[70] = 0.0f;    // drawn, on the zero line
    const RecordingSurface page = draw();

    const auto rso2 = polylinesOf(page, Channel::Rso2);
    // The value 0.005 at sample 30 does not split the trace; the exact 0 at sample 60 does, which
    // leaves two runs.
    ASSERT_EQ(rso2.size(), 2u);
    EXPECT_EQ(rso2[0]->points.size(), 1u + 60u);  // 0 .. 59
    EXPECT_EQ(rso2[1]->points.size(), 1u + 38u);  // 60 is left out; 61 .. 98

    const auto ox = polylinesOf(page, Channel::OxHb);
    ASSERT_EQ(ox.size(), 1u);
    const PageQuantities q = computePageQuantities(600, 600, geometry);
    // Index 71 is sample 70 after the start position. Its 0 must lie on the last row of the plot,
    // 55 + 585 - 1 = 639 in screen rows.
    EXPECT_EQ(ox[0]->points[1 + 70].y, q.pageY(geometry.plotTop + geometry.plotHeight - 1));
}

TEST_F(PrintingTest, RestartsBreakTracesAndGetMarkersAndLabelsExceptAtTheWindowStart) {
    view.showToHb = 1, view.showRso2 = 0;
    // Sample 20 is set to 10:10:00 and sample 50 to 10:20:00. With the window starting at 20, the
    // first of them lies on its left edge and must get neither marker nor label.
    anchor(20, 36000 + 600);
    anchor(50, 36000 + 1200);
    record.rawToHb[50] = -1.0f;  // a restart without data still starts the paper run, at the bottom
    view.windowStart = 20;
    const RecordingSurface page = draw();

    int markerLines = 0;
    for (const auto& seg : page.segments())
        if (seg.pen.color == colors::kMarker) ++markerLines;
    // One restart draws two line segments in the marker colour.
    EXPECT_EQ(markerLines, 2);  // only the restart at 50

    std::vector<std::u16string> labels;
    for (const DrawOp* t : page.texts())
        if (t->color == colors::kRestartText) labels.push_back(t->text);
    // The time before the arrow is that of the last sample before the restart: sample 49 is 29
    // half seconds after 10:10:00, so 14.5 seconds, shown as 14.
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"10:10:14→10:20:00"}));

    const auto runs = polylinesOf(page, Channel::ToHb);
    ASSERT_EQ(runs.size(), 2u);
    const PageQuantities q = computePageQuantities(600, 600, geometry);
    // Index 1 is the first data point, after the start position. The value -1 is drawn on the
    // bottom row, not below the plot.
    EXPECT_EQ(runs[1]->points[1].y, q.pageY(geometry.plotTop + geometry.plotHeight - 1));
}

TEST_F(PrintingTest, CrowdedRestartLabelsFallBackThroughTheFirstSixRows) {
    // Must come before the anchors, because fill sets the sample times back to -1.
    fill(400);
    view.windowEnd = 400;
    // Sixteen restarts, three samples apart from 10 to 55, lie so close that their labels cannot
    // share one row.
    for (int k = 0; k < 16; ++k) anchor(10 + 3 * k, 36000 + 60 * (k + 1));
    const RecordingSurface page = draw();
    const PageQuantities q = computePageQuantities(600, 600, geometry);
    const int bottom = q.plotTop + q.plotHeight;
    // Turns each label's height back into a row counted from the bottom. A label at 3374 gives
    // (3464 - 10 - 3374) / 80 - 1 = 0.
    std::vector<int> rows;
    for (const DrawOp* t : page.texts())
        if (t->color == colors::kRestartText) rows.push_back((bottom - q.thick - t->y) / q.line - 1);
    // The first eight labels climb through rows 0 to 7. The ninth goes to row 1 and the next ones
    // up to row 5, after which the count begins again at 0.
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 0, 1, 2}));
}

TEST_F(PrintingTest, FileNameLineOnlyWithASelection) {
    const RecordingSurface without = draw();
    const auto texts = without.texts();
    EXPECT_TRUE(
        std::none_of(texts.begin(), texts.end(), [](const DrawOp* t) { return t->text.starts_with(u"ファイル名"); }));
    // Only an optional that holds a value brings the line, so the first page above was drawn
    // before this.
    fileLabel = u"B.VMR";
    const RecordingSurface page = draw();
    const DrawOp* name = page.findText(u"ファイル名 B.VMR");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 286);
    // One text line of 80 below the bottom edge of the plot, at 3544.
    EXPECT_EQ(name->y, 513 + 2951 + 80);
}

TEST_F(PrintingTest, DoubleFrame) {
    const RecordingSurface page = draw();
    std::vector<RecordingSurface::Segment> frame;
    for (const auto& seg : page.segments())
        if (seg.pen.color == colors::kFrame) frame.push_back(seg);
    // Two rectangles of four sides each: entries 0 to 3 are the inner one, on the plot's edges,
    // and 4 to 7 the outer one.
    ASSERT_EQ(frame.size(), 8u);
    EXPECT_EQ(frame[0].from, (Point{286, 513}));
    EXPECT_EQ(frame[1].from, (Point{286, 3464}));
    // The outer frame lies one thin line, 5 dots, outside the inner one: 286 - 5 and 513 - 5. On
    // the right it ends at 6492 + 5 = 6497.
    EXPECT_EQ(frame[4].from, (Point{281, 508}));
    EXPECT_EQ(frame[6].to, (Point{6497, 508}));
    EXPECT_EQ(frame[0].pen.width, 5);
}

TEST_F(PrintingTest, StoredOffsetResetsButAPendingDragIsNotStored) {
    view.verticalOffset = -40;
    // The page itself is not needed, only the effect of the print on the view.
    draw();
    EXPECT_EQ(view.verticalOffset, 0);

    DragState drag;
    drag.dragActive = 1;
    drag.anchorX = 400, drag.pointerX = 300;  // a pending pan to the right
    drag.anchorY = drag.pointerY = 300;
    drag.lastMoveX = 300, drag.lastMoveY = 300;
    // Set again because the print above cleared it. A second reset would then show in the check
    // below.
    view.verticalOffset = -40;
    // The window from 1000 to 1900 needs data on both sides, so that the pan is not stopped at an
    // end of the recording.
    fill(4000);
    view.windowStart = 1000, view.windowEnd = 1900;
    const GraphView before = view;
    PrintContext c = context();
    c.drag = &drag;
    RecordingSurface page(7016, 4961, 600);
    // With a drag under way, the moved window is used for this page but not written back: view
    // keeps its window and offset, and the drag its anchor.
    drawPrintedPage(page, c, advancePrintView(view, c));
    EXPECT_EQ(view.windowStart, before.windowStart);
    EXPECT_EQ(view.windowEnd, before.windowEnd);
    EXPECT_EQ(view.verticalOffset, -40);
    EXPECT_EQ(drag.anchorX, 400);

    // The page shows the window the drag has moved to.
    auto clockTexts = [](const RecordingSurface& p) {
        // Collects the times along the axis: eight characters with a colon at index 2, such as
        // 10:08:20. Restart labels have another colour and are left out.
        std::vector<std::u16string> out;
        for (const DrawOp* t : p.texts())
            if (t->color == colors::kText && t->text.size() == 8 && t->text[2] == u':') out.push_back(t->text);
        return out;
    };
    // Drawn without the drag and only after the checks on view, as this print may clear the offset
    // again. Different axis times prove that the first page showed the panned window.
    const RecordingSurface settled = draw();
    EXPECT_NE(clockTexts(page), clockTexts(settled));
}

}  // namespace
}  // namespace vx31
