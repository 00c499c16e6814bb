// SPDX-License-Identifier: Apache-2.0
#pragma once
// Test double of DrawingSurface: records every call in order, with the pen,
// font, brush and text colours in force, so tests can check what was drawn
// without a display. Text widths follow a simple fixed-pitch model: a
// character up to U+00FF is half the font height wide, any other a full
// height.

#include <variant>

#include "platform/DrawingSurface.h"

namespace vx31 {

enum class OpKind { MoveTo, LineTo, PolylineTo, FillRect, Rectangle, Text, BitBlt, StretchBlt };

struct DrawOp {
    OpKind kind;
    std::vector<Point> points;       // MoveTo/LineTo: one; PolylineTo: all (starting position first)
    int x = 0, y = 0, w = 0, h = 0;  // FillRect/Rectangle (right/bottom in w/h for Rectangle)/blits
    Rgb color;                       // fill colour, or text colour
    Rgb bkColor;                     // text background
    std::u16string text;
    PenSpec pen;
    FontSpec font;
    std::optional<Rgb> brush;
};

class RecordingSurface : public DrawingSurface {
public:
    RecordingSurface(int width, int height, int dpi = 96) : w_(width), h_(height), dpi_(dpi) {}

    int width() const override { return w_; }
    int height() const override { return h_; }
    void selectPen(const PenSpec& pen) override { pen_ = pen; }
    void selectFont(const FontSpec& font) override { font_ = font; }
    void selectBrush(std::optional<Rgb> fill) override { brush_ = fill; }
    void setTextColor(Rgb c) override { text_ = c; }
    void setBkColor(Rgb c) override { bk_ = c; }
    void textOut(int x, int y, std::u16string_view text) override;
    int textWidth(std::u16string_view text) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void polylineTo(const Point* points, size_t count) override;
    void fillSolidRect(int left, int top, int width, int height, Rgb color) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void bitBlt(int dx, int dy, int w, int h, DrawingSurface& source, int sx, int sy) override;
    void stretchBlt(int dx, int dy, int dw, int dh, DrawingSurface& source, int sx, int sy, int sw, int sh) override;
    bool getPixels(std::vector<uint8_t>& bgrx) override;
    bool setPixels(const std::vector<uint8_t>& bgrx) override;
    int dpiX() const override { return dpi_; }
    int dpiY() const override { return dpi_; }

    std::vector<DrawOp> ops;
    Point current() const { return pos_; }

    // Convenience queries.
    std::vector<const DrawOp*> texts() const;
    const DrawOp* findText(std::u16string_view text) const;
    std::vector<const DrawOp*> of(OpKind kind) const;
    // Every line segment drawn (LineTo and PolylineTo), with its pen.
    struct Segment {
        Point from, to;
        PenSpec pen;
    };
    std::vector<Segment> segments() const;

private:
    int w_, h_, dpi_;
    PenSpec pen_;
    FontSpec font_;
    std::optional<Rgb> brush_;
    Rgb text_, bk_{255, 255, 255};
    Point pos_;
    std::vector<uint8_t> pixels_;
};

}  // namespace vx31
