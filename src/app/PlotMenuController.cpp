#include "app/PlotMenuController.h"

#include "app/StatisticsController.h"
#include "graph/DrawingResources.h"
#include "output/EdfExport.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {

QFont PlotMenuController::controlFont() const {
    return makeCellHeightFont(kGothicFace, state_.layout.units.controlUnit, false);
}

std::vector<PlotMenuEntry> PlotMenuController::entries() {
    return {
        {QStringLiteral("統計…"), [this] { statistics_.show(controlFont()); }},
        {toQString(kEdfSaveMenuText),
         [this] { exportEdf(services_, state_.list, state_.record, state_.selection.averageLength()); }},
    };
}

QMenu* PlotMenuController::popUp(QPoint at, const QPoint& globalPos) {
    const QPoint p = toGraph_(at);
    const GraphGeometry& g = state_.layout.graph;
    if (p.x() < g.plotLeft() || p.x() >= g.plotRight() || p.y() < g.plotTop || p.y() >= g.plotBottom()) return nullptr;
    return popUpPlotContextMenu(&window_, globalPos, controlFont(), entries());
}

}  // namespace vx31
