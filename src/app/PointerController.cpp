// SPDX-License-Identifier: Apache-2.0
#include "app/PointerController.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include "graph/PointerNavigation.h"
#include "graph/PointerReadout.h"
#include "platform/qt/CoreWords.h"
#include "platform/qt/QtControls.h"
#include "usecases/MarkerPick.h"

namespace vx31 {

PointerController::PointerController(ViewerState& state, QWidget& window, QWidget& graph, std::function<void()> redraw)
    : state_(state), window_(window), graph_(graph), redraw_(std::move(redraw)) {
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(500);
    connect(&restTimer_, &QTimer::timeout, this, [this] { showReadout(); });
    // The graph lets the pointer through to the window, so a click gives it
    // the focus by hand (press); the policy says it is a control that takes it.
    graph_.setFocusPolicy(Qt::ClickFocus);
}

NavigationContext PointerController::context() {
    return NavigationContext{state_.view,
                             state_.drag,
                             state_.layout.graph,
                             state_.record,
                             state_.selection.zoom(),
                             state_.drawn.legendBoxes};
}

QPoint PointerController::toGraph(QPoint p) const {
    // Through the screen, as the pointer handlers expect.
    return graph_.mapFromGlobal(window_.mapToGlobal(p));
}

void PointerController::press(const QMouseEvent& e) {
    restTimer_.stop();
    QToolTip::hideText();
    if (e.button() != Qt::LeftButton) return;
    const QPoint p = toGraph(e.position().toPoint());
    // A click in the plot takes the keys from the list or a box.
    if (insidePlot(state_.layout.graph, p.x(), p.y())) graph_.setFocus(Qt::MouseFocusReason);
    redrawIf(navigationPress(context(), p.x(), p.y()));
}

void PointerController::key(ViewKey key) {
    QToolTip::hideText();
    redrawIf(navigationKey(context(), key));
}

void PointerController::release(const QMouseEvent& e) {
    // The release position itself is not used.
    if (e.button() == Qt::LeftButton) redrawIf(navigationRelease(context()));
}

void PointerController::move(const QMouseEvent& e) {
    const QPoint at = e.position().toPoint();
    if (state_.drag.dragActive) {
        const QPoint p = toGraph(at);
        redrawIf(navigationMove(context(), p.x(), p.y()));
    }
    // The read-out belongs to a resting pointer: a move hides it and waits
    // for the pointer to rest again.
    QToolTip::hideText();
    restPoint_ = at;
    if (e.buttons() == Qt::NoButton)
        restTimer_.start();
    else
        restTimer_.stop();
}

void PointerController::doubleClick(const QMouseEvent& e) {
    if (e.button() != Qt::LeftButton) return;
    const QPoint p = toGraph(e.position().toPoint());
    redrawIf(navigationDoubleClick(context(), p.x(), p.y()));
}

void PointerController::wheel(const QWheelEvent& e) {
    const QPoint p = toGraph(e.position().toPoint());
    const QPoint angle = e.angleDelta();
    // A horizontal wheel (or a tilted one) pans like Shift with the wheel.
    const bool pan = (e.modifiers() & Qt::ShiftModifier) || (angle.y() == 0 && angle.x() != 0);
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    redrawIf(navigationWheel(context(), state_.wheel, p.x(), p.y(), delta, pan));
}

void PointerController::showReadout() {
    if (QGuiApplication::mouseButtons() != Qt::NoButton || state_.drag.dragActive) return;
    const QPoint p = toGraph(restPoint_);
    const std::vector<Marker>& markers = markersToDraw(state_);
    std::vector<Marker> under;
    for (size_t k : markersUnderPointer(state_.record, state_.view, state_.layout.graph, markers, p.x()).under)
        under.push_back(markers[k]);
    const auto text = pointerReadout(state_.record, state_.view, state_.layout.graph, state_.selection, p.x(), p.y(),
                                     under, coreWordsU16);
    if (text) QToolTip::showText(window_.mapToGlobal(restPoint_), toQString(*text), &window_);
}

}  // namespace vx31
