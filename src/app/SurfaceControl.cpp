#include "app/SurfaceControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace vx31 {

SurfaceControl::SurfaceControl(QWidget* parent, bool blackFrame) : QFrame(parent), blackFrame_(blackFrame) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QtSurface& SurfaceControl::surface() {
    if (!surface_ || surface_->width() != width() || surface_->height() != height()) {
        surface_ = std::make_unique<QtSurface>(std::max(1, width()), std::max(1, height()));
        // Until something is copied in, the control shows the face colour.
        const QColor face = palette().color(QPalette::Window);
        surface_->fillSolidRect(0, 0, width(), height(),
                                Rgb{static_cast<uint8_t>(face.red()), static_cast<uint8_t>(face.green()),
                                    static_cast<uint8_t>(face.blue())});
        surface_->setOnChanged([this] {
            drawn_ = true;
            update();
        });
        drawn_ = false;
    }
    return *surface_;
}

void SurfaceControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (surface_ && drawn_) p.drawImage(0, 0, surface_->image());
    if (blackFrame_) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
}

void SurfaceControl::mousePressEvent(QMouseEvent* e) {
    if (onMousePress) onMousePress(e);
}
void SurfaceControl::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseRelease) onMouseRelease(e);
}
void SurfaceControl::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) onMouseMove(e);
}
void SurfaceControl::enterEvent(QEnterEvent*) {
    if (onEnter) onEnter();
}
void SurfaceControl::leaveEvent(QEvent*) {
    if (onLeave) onLeave();
}

}  // namespace vx31
