// SPDX-License-Identifier: Apache-2.0
#pragma once
// The small set of 2-D operations that the graph, the logos and the printout
// draw through. Semantics follow the classic device-context model the viewer
// was designed on: integer pixels, y downward, lines exclude their end point,
// fills exclude the right and bottom edges, text is opaque with its top-left
// corner at the given point.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx31 {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct PenSpec {
    int width = 1;  // device pixels
    Rgb color;
    friend bool operator==(const PenSpec&, const PenSpec&) = default;
};

struct FontSpec {
    int height = 16;  // cell height in device pixels
    bool bold = false;
    std::u16string face;  // e.g. u"ＭＳ ゴシック"
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // A selected pen, font or brush stays in force until the next selection.
    virtual void selectPen(const PenSpec& pen) = 0;
    virtual void selectFont(const FontSpec& font) = 0;
    // Fill of `rectangle`; nullopt draws the outline only.
    virtual void selectBrush(std::optional<Rgb> fill) = 0;

    virtual void setTextColor(Rgb color) = 0;
    virtual void setBkColor(Rgb color) = 0;
    // Opaque text: every character cell is filled with the background colour.
    virtual void textOut(int x, int y, std::u16string_view text) = 0;
    // Advance width of `text` in the selected font.
    virtual int textWidth(std::u16string_view text) = 0;

    virtual void moveTo(int x, int y) = 0;
    // From the current position to (x, y), end point excluded; (x, y) becomes
    // the current position.
    virtual void lineTo(int x, int y) = 0;
    // Through every point in order, starting at the current position.
    virtual void polylineTo(const Point* points, size_t count) = 0;

    // Right and bottom edges excluded; no outline.
    virtual void fillSolidRect(int left, int top, int width, int height, Rgb color) = 0;
    // Outline with the selected pen, inside with the selected brush.
    virtual void rectangle(int left, int top, int right, int bottom) = 0;

    // 1:1 copy of `source` (sx, sy, w, h) to (dx, dy).
    virtual void bitBlt(int dx, int dy, int w, int h, DrawingSurface& source, int sx, int sy) = 0;
    // Scaled copy with smoothing (halftone or bilinear).
    virtual void stretchBlt(int dx, int dy, int dw, int dh, DrawingSurface& source, int sx, int sy, int sw, int sh) = 0;

    // Pixel rows of 4-byte pixels (blue, green, red, fourth byte), width * 4
    // bytes a row, top row first. Only memory surfaces support this.
    virtual bool getPixels(std::vector<uint8_t>& bgrx) = 0;
    virtual bool setPixels(const std::vector<uint8_t>& bgrx) = 0;

    // Resolution in dots per inch (screens report 96).
    virtual int dpiX() const { return 96; }
    virtual int dpiY() const { return 96; }
};

}  // namespace vx31
