// SPDX-License-Identifier: Apache-2.0
#include "output/Printing.h"

#include <algorithm>
#include <cerrno>

#include "graph/DrawingResources.h"
#include "graph/GraphPlan.h"
#include "graph/GraphScale.h"
#include "library/MeasurementList.h"
#include "output/CsvExport.h"
#include "output/SaveTarget.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

int trunc(double v) { return static_cast<int>(v); }

}  // namespace

PageQuantities computePageQuantities(int dpiX, int dpiY, const GraphGeometry& g) {
    PageQuantities q;
    q.cmX = trunc(dpiX * 10 / 25.4);
    q.cmY = trunc(dpiY * 10 / 25.4);
    const float across = 267.0f / (static_cast<float>(g.graphWidth) * 25.4f);
    const float down = 165.0f / (static_cast<float>(g.graphHeight) * 25.4f);
    q.f = static_cast<double>(dpiY) * static_cast<double>(std::min(across, down));
    q.plotLeft = trunc(q.cmY + 10 * q.f);
    q.plotTop = trunc(q.cmX + g.plotTop * q.f);
    q.plotWidth = trunc(g.plotWidth * q.f);
    q.plotHeight = trunc(g.plotHeight * q.f);
    q.line = trunc(g.textUnit * q.f);
    q.legend = trunc(g.legendUnit * q.f);
    q.thin = trunc(q.f);
    q.thick = trunc(2 * q.f);
    q.gap = trunc(4 * q.f);
    q.titleRise = trunc(18 * q.f);
    q.labelRise = trunc(q.f * (g.textUnit + 2));
    q.labelFontHeight = trunc(16 * q.f);
    q.legendFontHeight = trunc(24 * q.f);
    return q;
}

// Where the page departs from the screen: the legend lists only the shown
// channels, closing up from the left, without switches; the date line is
// always there; rSO2 counts as data above 0 and the haemoglobin traces
// restart at every anchor; the index labels move left by their decimals;
// the restart labels fall back through six rows only and leave out the
// window's last sample, as do the markers.
DrawingMedium pageMedium(const PageQuantities& q, const GraphGeometry& g) {
    DrawingMedium m;
    m.map = {.f = q.f, .offsetX = q.cmY, .offsetY = q.cmX, .ownSampleStep = true};
    m.plot = {q.plotLeft, q.plotTop, q.plotLeft + q.plotWidth, q.plotTop + q.plotHeight};
    m.thin = q.thin;
    m.thick = q.thick;
    m.gap = q.gap;
    m.line = q.line;
    m.labelFont = {q.labelFontHeight, true, kGothicFace};
    m.titleRise = q.titleRise;
    m.indexTitleInset = trunc(63 * q.f);
    m.dateLineX = q.cmY + 5 * q.legend;
    m.dateLineNeedsSamples = false;
    m.legend = {.labels = {kPrintLegendLabels[0], kPrintLegendLabels[1], kPrintLegendLabels[2], kPrintLegendLabels[3]},
                .left = q.cmX + 5 * q.legend,
                .y = trunc(q.cmY + 5 * q.f),
                .step = 7 * q.legend / 2,
                .listsHidden = false,
                .switches = false,
                .font = {q.legendFontHeight, true, kGothicFace}};
    m.valueLabelRise = q.labelRise;
    m.indexLabelInset = {q.line * 3.1, q.line * 3.6, q.line * 4.1, q.line * 4.6};
    m.marksLastSample = false;
    m.timeLabelLimit = g.plotWidth - 54;
    m.timeLabelRows = {q.plotTop + q.gap, trunc(q.plotTop + q.gap + 16 * q.f)};
    m.dataTests = {.rso2Above = 0.0f, .strictFirstSmoothedOxHb = false, .anchorsRestartIndexRuns = true};
    m.restartRowHeight = q.line;
    m.restartRows = {.fallbackRows = 6, .afterPreviousLabel = false};
    m.restartLabelAtWindowEnd = false;
    return m;
}

std::optional<std::u16string> selectedFileLabel(const MeasurementList& list) {
    const int i = list.SelectedIndex();
    if (i < 0 || i >= list.Count()) return std::nullopt;
    return list.EntryAt(i).label;
}

ViewUpdate advancePrintView(GraphView& view, const PrintContext& ctx) {
    const GraphGeometry& g = ctx.geometry;
    const ZoomLevel zoom = ctx.selection.zoom();
    if (!ctx.drag || !ctx.drag->dragActive) return settleView(view, g, zoom);
    DragState drag = *ctx.drag;
    GraphView moved = view;
    DragApplication pending(drag);
    return pending.update(moved, g, zoom, pixelsPerSample(g), ctx.record.sampleCount);
}

DrawnFrame drawPrintedPage(DrawingSurface& surface, const PrintContext& ctx, const ViewUpdate& frame) {
    const PageQuantities q = computePageQuantities(surface.dpiX(), surface.dpiY(), ctx.geometry);
    std::optional<std::u16string> footer;
    if (ctx.fileLabel) footer = ctx.words(Message(MessageId::PrintFileName, {*ctx.fileLabel}));
    drawGraph(surface, pageMedium(q, ctx.geometry),
              GraphPicture{ctx.record, ctx.view, ctx.geometry, ctx.selection, frame, footer, ctx.points,
                           ctx.aggregateColumns, ctx.markers, ctx.words});
    DrawnFrame drawn;
    drawn.shown = frame;
    return drawn;
}

void printPage(PrintJob& job, const PrintContext& ctx, const ViewUpdate& frame) {
    job.startDocument(u"");
    job.startPage();
    drawPrintedPage(job.surface(), ctx, frame);
    job.endPage();
    job.endDocument();
}

bool printMeasurement(SystemServices& services, GraphView& view, const PrintContext& ctx) {
    if (ctx.record.sampleCount < 1) return false;
    // A printer that makes a file (the PDF printer) saves it as the exports
    // do: an existing name is refused with their message while the dialog
    // stays open for another one.
    const auto tellExisting = [&services](std::u16string_view path) {
        services.messageBox(Message(MessageId::SaveTargetExists, {path}), u"", MessageBoxType::Ok);
    };
    // The job comes set up for landscape A4 (the platform's page layout).
    // The PDF printer suggests the measurement's name in the folder last used.
    auto job = services.printDialogToNewFile(tellExisting, measurementSaveName(ctx.fileLabel.value_or(u""), u".pdf"));
    if (!job) return false;
    printPage(*job, ctx, advancePrintView(view, ctx));
    const std::u16string file = job->outputFile();
    if (file.empty()) return true;
    // The file is made only now; one that appeared in the meantime is kept
    // all the same, and a failure is told as the exports tell it.
    const FileWriteResult written = job->outputResult();
    if (written.ok()) return true;
    if (written.error == EEXIST)
        tellExisting(file);
    else
        services.messageBox(cannotSaveFileMessage(written.reason), u"", MessageBoxType::Ok);
    return false;
}

}  // namespace vx31
