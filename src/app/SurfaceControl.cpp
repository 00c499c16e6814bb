// SPDX-License-Identifier: Apache-2.0
#include "app/SurfaceControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace vx31 {

SurfaceControl::SurfaceControl(QWidget* parent, bool blackFrame) : QFrame(parent), blackFrame_(blackFrame) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QtSurface& SurfaceControl::surface() {
    const double ratio = devicePixelRatioF();
    if (!surface_ || surface_->width() != width() || surface_->height() != height() || surface_->ratio() != ratio) {
        surface_ = std::make_unique<QtSurface>(std::max(1, width()), std::max(1, height()), ratio);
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
    if (blackFrame_) {
        // Under the picture, which draws its own black ring over it: the
        // frame shows while nothing has been copied in. Filled, since a
        // one-pixel pen is centred on the edge pixels' centres and at a
        // device pixel ratio would reach into the pixels inside.
        const int w = width(), h = height();
        for (const QRect& side : {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)})
            p.fillRect(side, Qt::black);
    }
    if (surface_ && drawn_) {
        // The image holds device pixels: its logical size is its size over
        // the ratio, which the painter maps back onto the same device
        // pixels, one to one, never smoothed.
        const QImage& image = surface_->image();
        const double ratio = surface_->ratio();
        if (ratio == 1.0)
            p.drawImage(0, 0, image);
        else
            p.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image);
        // Drawn for another screen: the window draws everything again, and
        // the surfaces are made anew at this ratio on the way.
        if (ratio != devicePixelRatioF()) window()->update();
    }
}

bool SurfaceControl::event(QEvent* e) {
    // Moved to a screen of another device pixel ratio (or the ratio changed):
    // the window draws everything again at the new ratio.
    if (e->type() == QEvent::ScreenChangeInternal) window()->update();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (e->type() == QEvent::DevicePixelRatioChange) window()->update();
#endif
    return QFrame::event(e);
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
