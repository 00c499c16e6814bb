// SPDX-License-Identifier: Apache-2.0
#pragma once
// The pointer over the graph: the drag and legend clicks (graph/Navigation),
// the wheel and double-click navigation (graph/PointerNavigation), the
// value read-out of a resting pointer (graph/PointerReadout) shown as a
// tooltip, and the modifier keys of the drag modes. The window hands it its
// pointer events in dialog coordinates; it changes the view in the
// ViewerState and asks the window to redraw.

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>

#include "app/ViewerState.h"
#include "graph/KeyNavigation.h"

class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace vx31 {

class PointerController : public QObject {
public:
    // `window` takes the events (dialog coordinates), `graph` is the graph
    // control; `redraw` draws the graph again.
    PointerController(ViewerState& state, QWidget& window, QWidget& graph, std::function<void()> redraw);

    // Everything one pointer or key event reads and changes.
    NavigationContext context();

    void press(const QMouseEvent& e);
    void release(const QMouseEvent& e);
    void move(const QMouseEvent& e);
    // After the base class has handed the second press to press().
    void doubleClick(const QMouseEvent& e);
    void wheel(const QWheelEvent& e);
    void keyDown(ModifierKey key) { navigationKeyDown(context(), key); }
    void keyUp() { navigationKeyUp(context()); }
    // A key that moves the plot's window (graph/KeyNavigation).
    void key(ViewKey key);

    // Half a second of the pointer resting still: the values under it.
    void showReadout();

    // Dialog client coordinates to those of the graph area.
    QPoint toGraph(QPoint dialogPoint) const;

private:
    void redrawIf(bool changed) {
        if (changed) redraw_();
    }

    ViewerState& state_;
    QWidget& window_;
    QWidget& graph_;
    std::function<void()> redraw_;
    QTimer restTimer_;
    QPoint restPoint_;  // where the pointer rests (dialog coordinates)
};

}  // namespace vx31
