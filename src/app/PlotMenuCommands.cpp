// The main dialog's plot context menu and the commands behind its entries.
// Kept out of CNIRS_VX31Dlg.cpp so that an entry is one line here.

#include <QContextMenuEvent>
#include <QScreen>

#include "app/CNIRS_VX31Dlg.h"
#include "app/PlotContextMenu.h"
#include "app/StatisticsWindow.h"
#include "graph/DrawingResources.h"
#include "output/EdfExport.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {

namespace {

// The font of the window's controls, for the menu and the statistics window.
QFont controlFontOf(const LayoutUnits& u) { return makeCellHeightFont(kGothicFace, u.controlUnit, false); }

}  // namespace

std::vector<PlotMenuEntry> CNIRS_VX31Dlg::plotMenuEntries() {
    return {
        {QStringLiteral("統計…"), [this] { OnStatistics(); }},
        {toQString(kEdfSaveMenuText), [this] { OnSaveEdf(); }},
    };
}

void CNIRS_VX31Dlg::contextMenuEvent(QContextMenuEvent* e) {
    const QPoint p = e->pos();
    if (OnContextMenu(p.x(), p.y(), e->globalPos())) {
        e->accept();
        return;
    }
    QDialog::contextMenuEvent(e);
}

QMenu* CNIRS_VX31Dlg::OnContextMenu(int x, int y, const QPoint& globalPos) {
    // Only the plot itself has the menu; the legend, labels and the rest
    // of the window keep theirs (none).
    const QPoint p = toGraph(x, y);
    const GraphGeometry& g = state_.layout.graph;
    if (!graphSurface_ || p.x() < g.plotLeft() || p.x() >= g.plotRight() || p.y() < g.plotTop ||
        p.y() >= g.plotBottom())
        return nullptr;
    return popUpPlotContextMenu(this, globalPos, controlFontOf(state_.layout.units), plotMenuEntries());
}

void CNIRS_VX31Dlg::OnSaveEdf() { exportEdf(services_, state_.list, state_.record, state_.selection.averageLength()); }

StatisticsWindow* CNIRS_VX31Dlg::statisticsWindow() const { return statisticsWindow_; }

void CNIRS_VX31Dlg::OnStatistics() {
    if (!statisticsWindow_) {
        statisticsWindow_ = new StatisticsWindow(
            state_.record, state_.view, [this] { return state_.selection.averageLength(); },
            controlFontOf(state_.layout.units), this);
        // First shown at the top right of the screen, clear of the plot's
        // left part and of the controls below it.
        if (const QScreen* screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            statisticsWindow_->move(room.right() - statisticsWindow_->frameGeometry().width(), room.top());
        }
        connect(this, &CNIRS_VX31Dlg::graphRendered, statisticsWindow_, &StatisticsWindow::viewChanged);
    }
    statisticsWindow_->refresh();
    statisticsWindow_->show();
    statisticsWindow_->raise();
    statisticsWindow_->activateWindow();
}

}  // namespace vx31
