// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/QtSurface.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "platform/qt/WideLine.h"

namespace vx31 {

namespace {

QColor qc(Rgb c) { return QColor(c.r, c.g, c.b); }
QRgb qrgbOf(Rgb c) { return qRgb(c.r, c.g, c.b); }

QString qs(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

QString resolveFontFace(const std::u16string& face) {
    if (face == u"ＭＳ ゴシック" || face == u"MS Gothic") return QStringLiteral("IPAGothic");
    if (face == u"MS UI Gothic" || face == u"ＭＳ Ｐゴシック") return QStringLiteral("IPAPGothic");
    return qs(face);
}

void registerFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"));
}

namespace {

QFont faceAt(const QString& family, int pixelSize, bool bold) {
    QFont f(family);
    f.setStyleStrategy(QFont::PreferQuality);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

int cellHeightAt(const QString& family, int pixelSize, bool bold) {
    const QFontMetrics m(faceAt(family, pixelSize, bold));
    return m.ascent() + m.descent();
}

}  // namespace

QFont makeCellHeightFont(const std::u16string& face, int cellHeight, bool bold, EmRounding rounding) {
    // Fonts are asked for by cell height (ascent + descent), not em size.
    // A text's opaque background fills its cell: a cell taller than the
    // layout's row covers the grid line under a label. The hinted metrics
    // round ascent and descent apart, so the cell grows in steps of one or
    // two pixels and some heights cannot be had at all; take the largest
    // em whose cell is not taller than asked (exactly the asked height
    // wherever the face has that cell).
    const QString family = resolveFontFace(face);
    const int step = rounding == EmRounding::Even ? 2 : 1;
    using Key = std::tuple<QString, bool, int, int>;
    static std::map<Key, int> chosen;
    const Key key{family, bold, cellHeight, step};
    auto it = chosen.find(key);
    if (it == chosen.end()) {
        // Estimate from the face's proportions at a large size, then step
        // to the largest em that fits.
        const int large = 1000;
        const double perCell = static_cast<double>(large) / std::max(1, cellHeightAt(family, large, bold));
        const auto fits = [&](int px) { return cellHeightAt(family, px, bold) <= cellHeight; };
        int best = std::max(step, static_cast<int>(std::lround(cellHeight * perCell)) / step * step);
        while (best > step && !fits(best)) best -= step;
        while (fits(best + step)) best += step;
        it = chosen.emplace(key, best).first;
    }
    return faceAt(family, it->second, bold);
}

QtSurface::QtSurface(int width, int height) : QtSurface(width, height, 1.0) {}

namespace {

// Rounding slack for products such as 3 × 1.1 = 3.3000000000000003.
constexpr double kEdgeSlack = 1e-7;

int deviceLength(int logical, double ratio) {
    return std::max(1, static_cast<int>(std::ceil(std::max(1, logical) * ratio - kEdgeSlack)));
}

// Bresenham from (x0, y0) towards (x1, y1), the end point left out:
// `visit(x, y)` for every pixel of the line, in order.
template <class Visit>
void walkLine(int x0, int y0, int x1, int y1, Visit visit) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, x = x0, y = y0;
    while (!(x == x1 && y == y1)) {
        visit(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace

QtSurface::QtSurface(int width, int height, double ratio)
    : image_(deviceLength(width, ratio), deviceLength(height, ratio), QImage::Format_RGB32),
      width_(width),
      height_(height),
      ratio_(ratio) {
    image_.fill(Qt::white);
    memo_.reset(image_.width(), image_.height());
}

int QtSurface::mapEdge(int v, int logical, int device) const {
    // Inside the surface floor(v·ratio); the far edge is the image's edge
    // (the image rounds its size up), and beyond it the same steps go on.
    if (v < logical) return static_cast<int>(std::floor(v * ratio_ + kEdgeSlack));
    return device + static_cast<int>(std::floor((v - logical) * ratio_ + kEdgeSlack));
}

QtSurface::QtSurface(QPaintDevice* device, int width, int height, int dpiX, int dpiY)
    : device_(device), width_(width), height_(height), dpiX_(dpiX), dpiY_(dpiY) {}

QtSurface::~QtSurface() { endPainter(); }

std::unique_ptr<QtSurface> makePageSurface(QPagedPaintDevice* device, int dpi) {
    const QRect page = device->pageLayout().paintRectPixels(dpi);
    return std::make_unique<QtSurface>(device, page.width(), page.height(), dpi, dpi);
}

QPainter& QtSurface::painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        painter_->begin(device_ ? device_ : static_cast<QPaintDevice*>(&image_));
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return *painter_;
}

void QtSurface::endPainter() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

const QImage& QtSurface::image() {
    endPainter();
    return image_;
}

void QtSurface::selectFont(const FontSpec& font) {
    if (font == fontSpec_ && !font_.family().isEmpty()) return;
    fontSpec_ = font;
    // At a device pixel ratio the cell is as many device pixels as fit the
    // logical cell: text never reaches into the row below.
    const int cell =
        ratio_ == 1.0 ? font.height : std::max(1, static_cast<int>(std::floor(font.height * ratio_ + kEdgeSlack)));
    font_ = makeCellHeightFont(font.face, cell, font.bold);
}

int QtSurface::advanceOf(const QString& s, const QFontMetrics& m, std::u16string_view text) {
    if (device_) return m.horizontalAdvance(s);
    // Memory surfaces redraw the same labels frame after frame; measuring a
    // text lays it out, which costs as much as drawing it.
    const std::tuple<int, bool, std::u16string, std::u16string> key{fontSpec_.height, fontSpec_.bold, fontSpec_.face,
                                                                    std::u16string(text)};
    if (const auto it = advances_.find(key); it != advances_.end()) return it->second;
    if (advances_.size() >= 1024) advances_.clear();  // times of day keep changing
    const int w = m.horizontalAdvance(s);
    advances_.emplace(key, w);
    return w;
}

void QtSurface::textOut(int x, int y, std::u16string_view text) {
    QPainter& p = painter();
    p.setFont(font_);
    const QString s = qs(text);
    const QFontMetrics m(font_, device_ ? device_ : &image_);
    const int w = advanceOf(s, m, text);
    const int cell = m.ascent() + m.descent();
    // The font is already at the device resolution; only the corner moves.
    const int dx = mapX(x), dy = mapY(y);
    p.fillRect(QRect(dx, dy, w, cell), qc(bkColor_));
    p.setPen(qc(textColor_));
    p.drawText(QPoint(dx, dy + m.ascent()), s);
    // Glyphs may reach out of their cell (overhangs, accents, antialiased
    // edges), never by anything like an em or a whole cell.
    const int reach = std::max(font_.pixelSize(), cell) + 2;
    touchDevice(dx - reach, dy - reach, dx + w + reach, dy + cell + reach);
}

int QtSurface::textWidth(std::u16string_view text) {
    const QFontMetrics m(font_, device_ ? device_ : &image_);
    const int w = advanceOf(qs(text), m, text);
    if (ratio_ == 1.0) return w;
    return static_cast<int>(std::ceil(w / ratio_ - kEdgeSlack));
}

void QtSurface::plotScaledLine1(int x0, int y0, int x1, int y1) {
    if (x0 == x1 && y0 == y1) return;
    if (y0 == y1 || x0 == x1) {
        // The device pixels of the logical pixels the line covers: solid,
        // never blended, and meeting the fills and lines beside it.
        int left, top, right, bottom;
        if (y0 == y1) {
            left = x0 < x1 ? x0 : x1 + 1;
            right = x0 < x1 ? x1 : x0 + 1;
            top = y0;
            bottom = y0 + 1;
        } else {
            top = y0 < y1 ? y0 : y1 + 1;
            bottom = y0 < y1 ? y1 : y0 + 1;
            left = x0;
            right = x0 + 1;
        }
        touch(left, top, right, bottom);
        int l = mapX(left), r = mapX(right), t = mapY(top), b = mapY(bottom);
        // Below ratio 1 a pixel can map to no device pixel: keep the line.
        r = std::max(r, l + 1);
        b = std::max(b, t + 1);
        const QRect area = QRect(l, t, r - l, b - t) & image_.rect();
        if (area.isEmpty()) return;
        const QRgb c = qrgbOf(pen_.color);
        const qsizetype stride = image_.bytesPerLine() / 4;
        auto* bits = reinterpret_cast<QRgb*>(image_.bits());
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill(bits + y * stride + area.left(), bits + y * stride + area.right() + 1, c);
        return;
    }
    // A slanted line (the hatching of excluded intervals) at the device
    // resolution: from the centre of its first pixel to the centre of its
    // last (the walk's last pixel before the excluded end point), one
    // logical pixel wide, round-capped.
    int lastX = x0, lastY = y0;
    walkLine(x0, y0, x1, y1, [&](int x, int y) {
        lastX = x;
        lastY = y;
    });
    touch(std::min(x0, lastX), std::min(y0, lastY), std::max(x0, lastX) + 1, std::max(y0, lastY) + 1);
    const PointF ends[2] = {{(x0 + 0.5) * ratio_, (y0 + 0.5) * ratio_},
                            {(lastX + 0.5) * ratio_, (lastY + 0.5) * ratio_}};
    fillRoundPolyline(reinterpret_cast<uint32_t*>(image_.bits()), image_.bytesPerLine() / 4, image_.width(),
                      image_.height(), ends, 2, std::max(0.5, ratio_ / 2), qrgbOf(pen_.color));
}

void QtSurface::plotLine1(int x0, int y0, int x1, int y1) {
    if (ratio_ != 1.0) {
        plotScaledLine1(x0, y0, x1, y1);
        return;
    }
    // The pixels of walkLine: from (x0, y0) towards (x1, y1), the end point
    // left out.
    touch(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
    const QRgb c = qrgbOf(pen_.color);
    const int w = image_.width(), h = image_.height();
    const qsizetype stride = image_.bytesPerLine() / 4;
    // Grid, marker and frame lines are horizontal or vertical: the walk
    // below sets the pixels from the start up to the end point, which
    // these loops set directly.
    if (y0 == y1 || x0 == x1) {
        if (x0 == x1 && y0 == y1) return;
        auto* bits = reinterpret_cast<QRgb*>(image_.bits());
        if (y0 == y1) {
            if (y0 < 0 || y0 >= h) return;
            const int from = std::max(0, x0 < x1 ? x0 : x1 + 1), to = std::min(w, x0 < x1 ? x1 : x0 + 1);
            if (from < to) std::fill(bits + y0 * stride + from, bits + y0 * stride + to, c);
        } else {
            if (x0 < 0 || x0 >= w) return;
            const int from = std::max(0, y0 < y1 ? y0 : y1 + 1), to = std::min(h, y0 < y1 ? y1 : y0 + 1);
            for (int y = from; y < to; ++y) bits[y * stride + x0] = c;
        }
        return;
    }
    auto* bits = reinterpret_cast<QRgb*>(image_.bits());
    walkLine(x0, y0, x1, y1, [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h) bits[y * stride + x] = c;
    });
}

void QtSurface::painterLine(const QPoint* pts, int n) {
    if (!device_) {
        // On images wide lines are filled directly as round-capped capsules:
        // the same shape the stroker makes, at a fraction of its cost.
        endPainter();
        std::vector<Point> points(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)] = {pts[i].x(), pts[i].y()};
        // Each segment's capsule lies within its end points' box widened by
        // the radius. The boxes of neighbouring points are reported together
        // while they stay within a few pixels (a whole day drawn point by
        // point has 175,000 segments a trace).
        const int reach = static_cast<int>(std::ceil(pen_.width / 2.0)) + 1;
        int left = pts[0].x(), right = left, top = pts[0].y(), bottom = top;
        for (int i = 1; i < n; ++i) {
            const int x = pts[i].x(), y = pts[i].y();
            const int l = std::min(left, x), r = std::max(right, x), t = std::min(top, y), b = std::max(bottom, y);
            if (r - l > 8 || b - t > 8) {
                touch(left - reach, top - reach, right + reach + 1, bottom + reach + 1);
                // The next box starts at the previous point: it holds this segment.
                left = std::min(pts[i - 1].x(), x);
                right = std::max(pts[i - 1].x(), x);
                top = std::min(pts[i - 1].y(), y);
                bottom = std::max(pts[i - 1].y(), y);
            } else {
                left = l;
                right = r;
                top = t;
                bottom = b;
            }
        }
        touch(left - reach, top - reach, right + reach + 1, bottom + reach + 1);
        if (ratio_ != 1.0) {
            // The same capsules around the scaled points, the pen scaled.
            std::vector<PointF> scaled(points.size());
            for (size_t i = 0; i < points.size(); ++i) scaled[i] = {points[i].x * ratio_, points[i].y * ratio_};
            fillRoundPolyline(reinterpret_cast<uint32_t*>(image_.bits()), image_.bytesPerLine() / 4, image_.width(),
                              image_.height(), scaled.data(), n, pen_.width * ratio_ / 2.0, qrgbOf(pen_.color));
            return;
        }
        fillRoundPolyline(reinterpret_cast<uint32_t*>(image_.bits()), image_.bytesPerLine() / 4, image_.width(),
                          image_.height(), points.data(), n, pen_.width / 2.0, qrgbOf(pen_.color));
        return;
    }
    QPainter& p = painter();
    QPen pen(qc(pen_.color));
    pen.setWidth(pen_.width);
    // Wide pens of the classic device context are round-capped and joined.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(pts, n);
}

void QtSurface::lineTo(int x, int y) {
    if (pen_.width <= 1 && !device_) {
        endPainter();
        plotLine1(pos_.x, pos_.y, x, y);
    } else {
        const QPoint pts[2] = {QPoint(pos_.x, pos_.y), QPoint(x, y)};
        painterLine(pts, 2);
    }
    pos_ = {x, y};
}

void QtSurface::polylineTo(const Point* points, size_t count) {
    if (count == 0) return;
    if (pen_.width <= 1 && !device_) {
        endPainter();
        Point from = pos_;
        for (size_t i = 0; i < count; ++i) {
            plotLine1(from.x, from.y, points[i].x, points[i].y);
            from = points[i];
        }
    } else {
        std::vector<QPoint> pts;
        pts.reserve(count + 1);
        pts.emplace_back(pos_.x, pos_.y);
        for (size_t i = 0; i < count; ++i) pts.emplace_back(points[i].x, points[i].y);
        painterLine(pts.data(), static_cast<int>(pts.size()));
    }
    pos_ = points[count - 1];
}

void QtSurface::fillSolidRect(int left, int top, int width, int height, Rgb color) {
    if (width <= 0 || height <= 0) return;
    if (device_) {
        painter().fillRect(QRect(left, top, width, height), qc(color));
        return;
    }
    // On images the rows are filled directly: the same pixels as the
    // painter's opaque fill, without starting a painter for it.
    const QRect r = deviceRect(left, top, width, height) & image_.rect();
    if (r.isEmpty()) return;
    endPainter();
    takeOverSharedImage(r);
    memo_.fill(reinterpret_cast<uint32_t*>(image_.bits()), image_.bytesPerLine() / 4, r.left(), r.top(), r.right() + 1,
               r.bottom() + 1, qrgbOf(color));
}

void QtSurface::takeOverSharedImage(const QRect& filled) {
    // A whole-surface block copy hands the pixels over shared (see bitBlt):
    // writing into them now would first copy all of them. When most of the
    // image is about to be filled anyway, continue in the spare image left
    // by the previous hand-over instead, and copy in only the rest.
    if (image_.isDetached()) return;
    const qint64 all = static_cast<qint64>(image_.width()) * image_.height();
    if (static_cast<qint64>(filled.width()) * filled.height() * 2 < all) return;
    QImage next;
    FillMemo nextMemo;
    std::swap(next, spare_);
    std::swap(nextMemo, spareMemo_);
    if (!next.isDetached() || next.size() != image_.size() || next.format() != image_.format()) {
        next = QImage(image_.size(), image_.format());
        nextMemo.reset(image_.width(), image_.height());
    }
    const qsizetype stride = image_.bytesPerLine() / 4;
    const QRgb* from = reinterpret_cast<const QRgb*>(image_.constBits());
    QRgb* to = reinterpret_cast<QRgb*>(next.bits());
    for (int y = 0; y < image_.height(); ++y) {
        const QRgb* f = from + y * stride;
        QRgb* t = to + y * stride;
        if (y < filled.top() || y > filled.bottom()) {
            std::copy(f, f + image_.width(), t);
        } else {
            std::copy(f, f + filled.left(), t);
            std::copy(f + filled.right() + 1, f + image_.width(), t + filled.right() + 1);
        }
    }
    // Only pixels outside the fill are copied: what the memo knows of the
    // fill's rectangle stays true.
    spare_ = std::exchange(image_, std::move(next));
    spareMemo_ = std::exchange(memo_, std::move(nextMemo));
}

void QtSurface::rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    if (brush_) {
        painter().fillRect(deviceRect(left, top, right - left, bottom - top), qc(*brush_));
        touch(left, top, right, bottom);
    }
    // Outline inside the rectangle, as the classic device context draws it.
    const Point corners[4] = {{right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
    moveTo(left, top);
    polylineTo(corners, 4);
}

void QtSurface::bitBlt(int dx, int dy, int w, int h, DrawingSurface& source, int sx, int sy) {
    auto* src = dynamic_cast<QtSurface*>(&source);
    if (!src || src->device_) return;
    const QImage& img = src->image();
    if (!device_ && src != this && dx == 0 && dy == 0 && sx == 0 && sy == 0 && img.size() == image_.size() &&
        img.format() == image_.format() && src->ratio_ == ratio_ && QSize(w, h) == QSize(src->width_, src->height_)) {
        // The whole of an image of the same size: share its pixels instead
        // of copying them (the back buffer's frame into the window). Either
        // side copies them only if it writes before the next hand-over.
        endPainter();
        spare_ = QImage();
        image_ = img;
        memo_.forget();
    } else {
        // Device pixels 1:1: the source's pixels of the logical rectangle.
        const int sl = src->mapX(sx), st = src->mapY(sy);
        painter().drawImage(QPoint(mapX(dx), mapY(dy)), img,
                            QRect(sl, st, src->mapX(sx + w) - sl, src->mapY(sy + h) - st));
        touch(dx, dy, dx + w, dy + h);
    }
    if (onChanged_) {
        endPainter();
        onChanged_();
    }
}

void QtSurface::stretchBlt(int dx, int dy, int dw, int dh, DrawingSurface& source, int sx, int sy, int sw, int sh) {
    auto* src = dynamic_cast<QtSurface*>(&source);
    if (!src || src->device_ || dw <= 0 || dh <= 0) return;
    // Below ratio 1 a small target can map to no device pixel at all.
    if (deviceRect(dx, dy, dw, dh).isEmpty()) return;
    const QImage& img = src->image();
    QPainter& p = painter();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Scale in one smooth pass first; drawImage's own filtering is bilinear
    // only, which aliases when shrinking a 400-pixel logo to a third.
    // At a device pixel ratio the picture is scaled to the device pixels
    // of the target rectangle, from the source's own device pixels.
    const int sl = src->mapX(sx), st = src->mapY(sy);
    const QRect target = deviceRect(dx, dy, dw, dh);
    const QImage part = img.copy(sl, st, src->mapX(sx + sw) - sl, src->mapY(sy + sh) - st)
                            .scaled(target.width(), target.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage(target.topLeft(), part);
    touch(dx, dy, dx + dw, dy + dh);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (onChanged_) {
        endPainter();
        onChanged_();
    }
}

bool QtSurface::getPixels(std::vector<uint8_t>& bgrx) {
    if (device_ || ratio_ != 1.0) return false;
    endPainter();
    bgrx.resize(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        std::memcpy(bgrx.data() + static_cast<size_t>(y) * width_ * 4, image_.constScanLine(y),
                    static_cast<size_t>(width_) * 4);
    return true;
}

bool QtSurface::setPixels(const std::vector<uint8_t>& bgrx) {
    if (device_ || ratio_ != 1.0 || bgrx.size() < static_cast<size_t>(width_) * height_ * 4) return false;
    endPainter();
    memo_.forget();
    for (int y = 0; y < height_; ++y) {
        auto* row = image_.scanLine(y);
        std::memcpy(row, bgrx.data() + static_cast<size_t>(y) * width_ * 4, static_cast<size_t>(width_) * 4);
        // Format_RGB32 wants the fourth byte at 0xFF.
        for (int x = 0; x < width_; ++x) row[x * 4 + 3] = 0xFF;
    }
    return true;
}

}  // namespace vx31
