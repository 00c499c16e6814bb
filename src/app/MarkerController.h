// SPDX-License-Identifier: Apache-2.0
#pragma once
// Markers in the viewer: read with the measurement shown, set, edited and
// deleted from the plot's context menu (MarkerDialog), listed in "マーカー一覧…"
// (MarkerListWindow), undone and redone with Ctrl+Z and Ctrl+Shift+Z or
// Ctrl+Y. Every change is saved at once (MarkerSession in the state); the
// logic lives there and in markers/, this class connects it to Qt.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/PlotContextMenu.h"
#include "app/ViewerState.h"

class QAction;
class QFont;
class QWidget;

namespace vx31 {

class MarkerDialog;
class MarkerListWindow;
class SystemServices;

class MarkerController : public QObject {
public:
    // `window` the main window (parent, shortcuts); `redraw` draws the graph.
    MarkerController(ViewerState& state, SystemServices& services, QWidget& window, std::function<QFont()> font,
                     std::function<void()> redraw);

    // The record now holds the measurement of `path` (empty: none).
    void shown(const std::u16string& path);
    // The context menu's marker entries for a right click at graph point p.
    std::vector<PlotMenuEntry> menuEntries(QPoint p);

    // The commands (the menu's and the shortcuts').
    void add(int64_t onsetHalfSeconds);
    void edit(size_t index);
    void remove(size_t index);
    // Several markers of the list, each its own step of undo.
    void remove(const std::vector<size_t>& indexes);
    void undo();
    void redo();
    void showList();
    void centreOn(size_t index);

    MarkerDialog* dialog() const;
    MarkerListWindow* listWindow() const;
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }

private:
    void openDialog(const Marker& marker, std::optional<size_t> editing);
    // Shows the outcome of a change: the failure's cause, a marker deleted
    // elsewhere, or the new markers.
    void changed(const MarkerSession::Outcome& outcome);
    // Asks whether a save may replace a file it would lose (why: `why`).
    bool mayOverwrite(MarkerSession::Overwrite why);
    void rememberLabel(const std::string& label);

    ViewerState& state_;
    SystemServices& services_;
    QWidget& window_;
    std::function<QFont()> font_;
    std::function<void()> redraw_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QPointer<MarkerDialog> dialog_;
    QPointer<MarkerListWindow> list_;
};

}  // namespace vx31
