// SPDX-License-Identifier: Apache-2.0
#include "app/PlotMenuController.h"

#include <QCoreApplication>

#include "app/PointerController.h"
#include "app/StatisticsController.h"
#include "graph/DrawingResources.h"
#include "output/EdfExport.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {

// Builds the plot's menu for a right click and owns the marker and help controllers behind some of
// its entries. popUp converts the click to graph coordinates, stops if it lies outside the plot,
// and otherwise passes the point to entries. The entries capture this and run after popUp has
// returned, so the controller must outlive an open menu.
PlotMenuController::PlotMenuController(ViewerState& state, SystemServices& services, QWidget& window,
                                       StatisticsController& statistics, PointerController& pointer,
                                       std::function<void()> redraw)
    : state_(state),
      services_(services),
      window_(window),
      statistics_(statistics),
      pointer_(pointer),
      markers_(
          state, services, window, [this] { return controlFont(); }, std::move(redraw)),
      help_(window) {}

// Made anew from the current layout at each call, so a changed control unit shows in the next
// menu.
QFont PlotMenuController::controlFont() const {
    return makeCellHeightFont(kGothicFace, state_.layout.units.controlUnit, false);
}

std::vector<PlotMenuEntry> PlotMenuController::entries(QPoint clicked) {
    std::vector<PlotMenuEntry> out = {
        {QCoreApplication::translate("PlotMenuController", "統計…"), [this] { statistics_.show(controlFont()); }},
        {toQString(services_.words(MessageId::EdfSaveMenu)),
         [this] { exportEdf(services_, state_.list, state_.record, state_.selection.smoothing()); }},
    };
    for (PlotMenuEntry& e : markers_.menuEntries(clicked)) out.push_back(std::move(e));
    out.push_back({QCoreApplication::translate("PlotMenuController", "ヘルプ"), [this] { help_.show(); }});
    return out;
}

QMenu* PlotMenuController::popUp(QPoint at, const QPoint& globalPos) {
    const QPoint p = pointer_.toGraph(at);
    const GraphGeometry& g = state_.layout.graph;
    // The left and top edges belong to the plot, the right and bottom ones do not: with edges at
    // 50 and 650, x from 50 to 649 opens the menu.
    if (p.x() < g.plotLeft() || p.x() >= g.plotRight() || p.y() < g.plotTop || p.y() >= g.plotBottom()) return nullptr;
    return popUpPlotContextMenu(&window_, globalPos, controlFont(), entries(p));
}

}  // namespace vx31
