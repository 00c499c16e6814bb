// SPDX-License-Identifier: Apache-2.0
#pragma once
// The context menu of the plot (the right button has no other role there):
// a list of entries, each a text and the command it runs. The dialog builds
// the list in CNIRS_VX31Dlg::plotMenuEntries (PlotMenuCommands.cpp), one
// line per entry.

#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QFont;
class QMenu;
class QWidget;

namespace vx31 {

struct PlotMenuEntry {
    QString text;
    std::function<void()> run;
};

// Pops the menu up at `globalPos` without waiting for the choice; the menu
// deletes itself once closed. Returns it (tests pick entries from it).
QMenu* popUpPlotContextMenu(QWidget* parent, const QPoint& globalPos, const QFont& font,
                            const std::vector<PlotMenuEntry>& entries);

}  // namespace vx31
