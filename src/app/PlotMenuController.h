// SPDX-License-Identifier: Apache-2.0
#pragma once
// The plot's context menu (the right button has no other role there): only
// the plot itself has it, the legend, labels and the rest of the window keep
// theirs (none). Its entries and their commands are in entries(), one line
// per entry. It also owns the help (F1 and the menu's last entry).

#include <QFont>
#include <QPoint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HelpController.h"
#include "app/MarkerController.h"
#include "app/PlotContextMenu.h"
#include "app/ViewerState.h"

class QMenu;
class QWidget;

namespace vx31 {

class PointerController;
class StatisticsController;
class SystemServices;

class PlotMenuController {
public:
    // `pointer` turns dialog coordinates into those of the graph area;
    // `redraw` draws the graph again (the markers changed or are centred).
    PlotMenuController(ViewerState& state, SystemServices& services, QWidget& window, StatisticsController& statistics,
                       PointerController& pointer, std::function<void()> redraw);

    // The markers' editing, list and undo (their entries are in this menu).
    MarkerController& markers() { return markers_; }
    // The help window (its entry ends this menu; F1 of the main window).
    HelpController& help() { return help_; }
    // The record now holds the measurement of `path` (empty: none).
    void measurementShown(const std::u16string& path) { markers_.shown(path); }

    // A right button press at `at` (dialog coordinates): pops the menu up
    // at `globalPos` inside the plot; null (and no menu) elsewhere.
    QMenu* popUp(QPoint at, const QPoint& globalPos);
    // The entries for a right click at `clicked` (graph coordinates): the
    // marker entries depend on the time and the markers there.
    std::vector<PlotMenuEntry> entries(QPoint clicked);

private:
    // The font of the window's controls, for the menu and the feature windows.
    QFont controlFont() const;

    ViewerState& state_;
    SystemServices& services_;
    QWidget& window_;
    StatisticsController& statistics_;
    PointerController& pointer_;
    MarkerController markers_;
    HelpController help_;
};

}  // namespace vx31
