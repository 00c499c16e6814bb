// SPDX-License-Identifier: Apache-2.0
#pragma once
// "印刷": the graph as the view shows it, on one landscape A4 page. The page
// runs the screen graph's drawing plan (graph/GraphPlan.h), computed in
// screen pixels by the graph's own scaling rules, with the page as its
// medium: one factor maps the graph area onto 267 x 165 mm, 10 mm from the
// page corner, and the fonts, line widths, data tests and most label
// positions are the page's own (pageMedium).

#include <optional>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/DrawingMedium.h"
#include "graph/DrawnFrame.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphView.h"
#include "graph/Navigation.h"
#include "graph/PolylineBuffer.h"
#include "graph/ViewUpdate.h"
#include "markers/Marker.h"
#include "platform/DrawingSurface.h"
#include "platform/Message.h"

namespace vx31 {

class MeasurementList;
class PrintJob;
class SystemServices;

// Sizes on the page, in printer pixels, from the printer's resolution and
// the screen's graph geometry (all truncated toward zero).
struct PageQuantities {
    int cmX = 0;   // 10 mm across
    int cmY = 0;   // 10 mm down
    double f = 0;  // printer pixels per screen pixel
    int plotLeft = 0;
    int plotTop = 0;
    int plotWidth = 0;
    int plotHeight = 0;
    int line = 0;    // textUnit on paper
    int legend = 0;  // legendUnit on paper
    int thin = 0;
    int thick = 0;
    int gap = 0;
    int titleRise = 0;
    int labelRise = 0;
    int labelFontHeight = 0;
    int legendFontHeight = 0;

    // A screen point of the graph area on the page: the graph takes cmY as
    // its horizontal and cmX as its vertical offset.
    int pageX(int x) const { return static_cast<int>(x * f + cmY); }
    int pageY(int y) const { return static_cast<int>(y * f + cmX); }
};

PageQuantities computePageQuantities(int dpiX, int dpiY, const GraphGeometry& g);

// The printed page as a medium of the graph's drawing plan.
DrawingMedium pageMedium(const PageQuantities& q, const GraphGeometry& g);

// Label texts of the legend on paper, in legend order.
inline constexpr const char16_t* kPrintLegendLabels[4] = {u"[OXHb]", u"[DXHb]", u"[TOHb]", u"[StO2]"};

struct PrintContext {
    const MeasurementRecord& record;
    const GraphView& view;
    const GraphGeometry& geometry;
    ViewSelection selection;
    std::optional<std::u16string> fileLabel;  // label of the selected list entry
    // A drag still marked active: the page shows its pending movement the
    // way the next screen drawing would, but nothing of it is stored.
    const DragState* drag = nullptr;
    PolylineBuffer* points = nullptr;              // null: the shared polylineBuffer()
    bool aggregateColumns = true;                  // reduce each page column of a run (same pixels, fewer points)
    const std::vector<Marker>* markers = nullptr;  // the user's markers; null or empty: none
    // The page's texts (date line, file line): the window passes its
    // language, the tool's pages keep the source wording.
    MessageWording words = sourceWords;
};

// The label of the selected entry, or nullopt without a valid selection.
std::optional<std::u16string> selectedFileLabel(const MeasurementList& list);

// The view update of the page, in the shape of the screen's: `view` is the
// one ctx.view reads. A drag still marked active is followed on a copy of
// the view, so nothing of it is stored; otherwise the stored vertical offset
// settles as for a screen drawing. Returns the frame the page shows.
ViewUpdate advancePrintView(GraphView& view, const PrintContext& ctx);

// Draws `frame` (what advancePrintView returned) onto `page`, whose
// resolution gives the page quantities; returns what it drew (the page has
// no legend areas to click).
DrawnFrame drawPrintedPage(DrawingSurface& page, const PrintContext& ctx, const ViewUpdate& frame);

// Prints the page of `frame` as the one page of a document on `job` (set up
// for landscape A4 by the platform). The printer's answers are not examined.
void printPage(PrintJob& job, const PrintContext& ctx, const ViewUpdate& frame);

// The print command: nothing without a measurement; otherwise the print
// dialog, then the page. Returns whether a page was sent to the printer.
// Printer failures are not reported. A printer that makes a file (the PDF
// printer) saves it as the exports do: the dialog refuses an existing name
// ("%s は存在します。ファイル名を変更して下さい。", empty caption) and stays
// open, an existing file is never replaced, and a file that was not made is
// told ("ファイルを保存できません。", or the first message when the name was
// taken in the meantime); the result is then false.
// `view` is the one ctx.view reads: its update runs once the dialog has
// given a printer.
bool printMeasurement(SystemServices& services, GraphView& view, const PrintContext& ctx);

}  // namespace vx31
