#pragma once
// The plot's context menu (the right button has no other role there): only
// the plot itself has it, the legend, labels and the rest of the window keep
// theirs (none). Its entries and their commands are in entries(), one line
// per entry.

#include <QFont>
#include <QPoint>
#include <functional>
#include <vector>

#include "app/PlotContextMenu.h"
#include "app/ViewerState.h"

class QMenu;
class QWidget;

namespace vx31 {

class StatisticsController;
class SystemServices;

class PlotMenuController {
public:
    // `toGraph` turns dialog coordinates into those of the graph area.
    PlotMenuController(ViewerState& state, SystemServices& services, QWidget& window, StatisticsController& statistics,
                       std::function<QPoint(QPoint)> toGraph)
        : state_(state), services_(services), window_(window), statistics_(statistics), toGraph_(std::move(toGraph)) {}

    // A right button press at `at` (dialog coordinates): pops the menu up
    // at `globalPos` inside the plot; null (and no menu) elsewhere.
    QMenu* popUp(QPoint at, const QPoint& globalPos);
    std::vector<PlotMenuEntry> entries();

private:
    // The font of the window's controls, for the menu and the statistics window.
    QFont controlFont() const;

    ViewerState& state_;
    SystemServices& services_;
    QWidget& window_;
    StatisticsController& statistics_;
    std::function<QPoint(QPoint)> toGraph_;
};

}  // namespace vx31
