// SPDX-License-Identifier: Apache-2.0
#pragma once
// DrawingSurface on Qt: an off-screen QImage (memory and window surfaces) or
// any QPaintDevice such as a printer. One-pixel lines on images are drawn
// with our own Bresenham walk so that, like the classic device context, the
// end point is excluded and the pixels are exactly predictable.
//
// A memory surface may hold its image at a device pixel ratio (a HiDPI
// screen at 150 % or 200 %): callers keep drawing in logical pixels, and the
// surface draws each operation at the device resolution (see QtSurface(int,
// int, double)).

#include <QFont>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/DrawingSurface.h"
#include "platform/qt/FillMemo.h"

namespace vx31 {

class QtSurface : public DrawingSurface {
public:
    // Memory surface of width x height pixels (32-bit, B,G,R,x in memory).
    QtSurface(int width, int height);
    // Memory surface of width x height logical pixels whose image holds
    // `ratio` device pixels per logical pixel (ceil(width·ratio) columns).
    // Logical edge v lies on device edge floor(v·ratio), so areas that meet
    // in logical pixels meet in device pixels, without gaps or overlaps.
    // A fill or a one-pixel horizontal or vertical line covers its logical
    // pixels' device pixels exactly (at 1.5 a grid line is one or two device
    // pixels, always solid, never blended); wide and slanted lines are
    // rasterised at the device resolution around the scaled points, and
    // text is set in a font of the scaled cell height. Text widths are given
    // back in logical pixels, rounded up, so that the layout leaves room for
    // the text as drawn. At ratio 1 this is the surface above, pixel for
    // pixel. Pixel access (getPixels/setPixels) is for ratio 1 only; image()
    // gives the device pixels.
    QtSurface(int width, int height, double ratio);
    // Surface over a device the caller owns (a printer); no pixel access.
    QtSurface(QPaintDevice* device, int width, int height, int dpiX, int dpiY);
    ~QtSurface() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void selectPen(const PenSpec& pen) override { pen_ = pen; }
    void selectFont(const FontSpec& font) override;
    void selectBrush(std::optional<Rgb> fill) override { brush_ = fill; }
    void setTextColor(Rgb c) override { textColor_ = c; }
    void setBkColor(Rgb c) override { bkColor_ = c; }
    void textOut(int x, int y, std::u16string_view text) override;
    int textWidth(std::u16string_view text) override;
    void moveTo(int x, int y) override { pos_ = {x, y}; }
    void lineTo(int x, int y) override;
    void polylineTo(const Point* points, size_t count) override;
    void fillSolidRect(int left, int top, int width, int height, Rgb color) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void bitBlt(int dx, int dy, int w, int h, DrawingSurface& source, int sx, int sy) override;
    void stretchBlt(int dx, int dy, int dw, int dh, DrawingSurface& source, int sx, int sy, int sw, int sh) override;
    bool getPixels(std::vector<uint8_t>& bgrx) override;
    bool setPixels(const std::vector<uint8_t>& bgrx) override;
    int dpiX() const override { return dpiX_; }
    int dpiY() const override { return dpiY_; }
    // Device pixels per logical pixel (1 for device surfaces).
    double ratio() const { return ratio_; }

    // The image of a memory surface, in device pixels (null for device
    // surfaces). Ends any painting in progress so the pixels are complete.
    const QImage& image();
    // Called after every block copy into this surface: a window surface
    // uses it to schedule the widget's repaint.
    void setOnChanged(std::function<void()> f) { onChanged_ = std::move(f); }
    // Finishes painting on a device surface (a printed page).
    void finish() { endPainter(); }

private:
    QPainter& painter();
    void endPainter();
    void plotLine1(int x0, int y0, int x1, int y1);  // end point excluded
    void painterLine(const QPoint* pts, int n);
    // The advance width of `s` (the text `text`) in the selected font.
    int advanceOf(const QString& s, const QFontMetrics& m, std::u16string_view text);
    // Before filling `filled` of an image still shared with another surface.
    void takeOverSharedImage(const QRect& filled);

    QImage image_;
    // The image handed over by the last whole-surface copy out of this
    // surface, reused for the next frame once the receiver has let go of it.
    QImage spare_;
    // What each image remembers of its last large fill; every write into
    // an image reports where it went (touch).
    FillMemo memo_, spareMemo_;
    // `touch` takes logical pixels, `touchDevice` device pixels.
    void touch(int left, int top, int right, int bottom) {
        if (device_) return;
        if (ratio_ == 1.0) {
            memo_.touch(left, top, right, bottom);
        } else {
            // A pixel of margin for the rasteriser's rounding at the edges.
            memo_.touch(mapX(left) - 1, mapY(top) - 1, mapX(right) + 1, mapY(bottom) + 1);
        }
    }
    void touchDevice(int left, int top, int right, int bottom) {
        if (!device_) memo_.touch(left, top, right, bottom);
    }
    // The device edge of logical edge x (y); the identity at ratio 1.
    int mapX(int x) const { return ratio_ == 1.0 ? x : mapEdge(x, width_, image_.width()); }
    int mapY(int y) const { return ratio_ == 1.0 ? y : mapEdge(y, height_, image_.height()); }
    int mapEdge(int v, int logical, int device) const;
    // The device pixels of logical pixels [left, left + w) x [top, top + h).
    QRect deviceRect(int left, int top, int w, int h) const {
        const int l = mapX(left), t = mapY(top);
        return QRect(l, t, mapX(left + w) - l, mapY(top + h) - t);
    }
    // A one-pixel line at the device resolution (ratio other than 1).
    void plotScaledLine1(int x0, int y0, int x1, int y1);
    QPaintDevice* device_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    int width_, height_, dpiX_ = 96, dpiY_ = 96;
    double ratio_ = 1.0;
    PenSpec pen_;
    FontSpec fontSpec_;
    QFont font_;
    // Advance widths by font (height, bold, face) and text, memory surfaces only.
    std::map<std::tuple<int, bool, std::u16string, std::u16string>, int> advances_;
    std::optional<Rgb> brush_;
    Rgb textColor_, bkColor_{255, 255, 255};
    Point pos_;
    std::function<void()> onChanged_;
};

// Qt face for a face name of the classic Japanese Windows fonts: the fixed
// "ＭＳ ゴシック" becomes IPAGothic, the proportional "MS UI Gothic" IPAPGothic.
QString resolveFontFace(const std::u16string& face);
// Registers those substitutions with Qt (for widgets that name the faces).
void registerFontSubstitutions();
// Whether the em size may be any whole pixel count or must be even. In the
// fixed-pitch face a half-width glyph is half an em: only an even em keeps a
// full-width character exactly two half-width columns wide, which the
// measurement list's column layout needs.
enum class EmRounding { Any, Even };
// A QFont whose cell height (ascent + descent) is `cellHeight` pixels, or the
// nearest below it where the face has no cell of exactly that height.
QFont makeCellHeightFont(const std::u16string& face, int cellHeight, bool bold, EmRounding rounding = EmRounding::Any);

// A surface over the page of a printer or PDF writer: the printable area of
// its page layout at `dpi`, in device pixels.
std::unique_ptr<QtSurface> makePageSurface(QPagedPaintDevice* device, int dpi);

}  // namespace vx31
