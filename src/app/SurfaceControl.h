// SPDX-License-Identifier: Apache-2.0
#pragma once
// A static control that shows a window surface: the program draws into the
// surface (block or scaled copies) and the control repaints from it. Used for
// the graph area (with its black frame) and the two logo displays.

#include <QFrame>
#include <functional>
#include <memory>

#include "platform/qt/QtSurface.h"

namespace vx31 {

class SurfaceControl : public QFrame {
    Q_OBJECT
public:
    SurfaceControl(QWidget* parent, bool blackFrame);

    // The window surface of this control, sized to the control at its
    // device pixel ratio; created on first use and recreated when the
    // control's size or ratio changes.
    QtSurface& surface();

    // Pointer events, in this control's coordinates (the dialog converts them).
    std::function<void(QMouseEvent*)> onMousePress, onMouseRelease, onMouseMove;
    std::function<void()> onEnter, onLeave;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    std::unique_ptr<QtSurface> surface_;
    bool blackFrame_;
    bool drawn_ = false;  // nothing copied in yet: show the face colour
};

}  // namespace vx31
