// SPDX-License-Identifier: Apache-2.0
#include "platform/testing/RecordingSurface.h"

namespace vx31 {

// Turns each drawing call into one DrawOp appended to ops, without rasterising anything. Selected
// pen, font, brush and colours are copied in at the call, so later selections leave earlier
// records alone. The queries scan ops in drawing order, while the pixel buffer is separate and no
// drawing call changes it.
void RecordingSurface::textOut(int x, int y, std::u16string_view text) {
    DrawOp op{OpKind::Text};
    op.x = x;
    op.y = y;
    op.text = text;
    op.color = text_;
    op.bkColor = bk_;
    op.font = font_;
    ops.push_back(std::move(op));
}

int RecordingSurface::textWidth(std::u16string_view text) {
    int w = 0;
    // Counts UTF-16 units with integer halving: at height 13, one Latin letter and one kana give 6
    // + 13 = 19.
    for (char16_t c : text) w += c <= 0xFF ? font_.height / 2 : font_.height;
    return w;
}

void RecordingSurface::moveTo(int x, int y) {
    pos_ = {x, y};
    DrawOp op{OpKind::MoveTo};
    op.points = {pos_};
    ops.push_back(std::move(op));
}

void RecordingSurface::lineTo(int x, int y) {
    DrawOp op{OpKind::LineTo};
    // Both ends are stored because segments() pairs neighbouring points.
    op.points = {pos_, {x, y}};
    op.pen = pen_;
    ops.push_back(std::move(op));
    pos_ = {x, y};
}

void RecordingSurface::polylineTo(const Point* points, size_t count) {
    DrawOp op{OpKind::PolylineTo};
    op.points.reserve(count + 1);
    op.points.push_back(pos_);
    op.points.insert(op.points.end(), points, points + count);
    op.pen = pen_;
    // Moves on only after the old position was recorded as the start. With count 0 the position
    // stays and the lone point yields no segment.
    if (count > 0) pos_ = points[count - 1];
    ops.push_back(std::move(op));
}

void RecordingSurface::fillSolidRect(int left, int top, int width, int height, Rgb color) {
    DrawOp op{OpKind::FillRect};
    op.x = left;
    op.y = top;
    op.w = width;
    op.h = height;
    op.color = color;
    ops.push_back(std::move(op));
}

void RecordingSurface::rectangle(int left, int top, int right, int bottom) {
    DrawOp op{OpKind::Rectangle};
    op.x = left;
    op.y = top;
    op.w = right;
    op.h = bottom;
    op.pen = pen_;
    op.brush = brush_;
    ops.push_back(std::move(op));
}

// The source surface and its offsets are not recorded, only the destination.
void RecordingSurface::bitBlt(int dx, int dy, int w, int h, DrawingSurface&, int, int) {
    DrawOp op{OpKind::BitBlt};
    op.x = dx;
    op.y = dy;
    op.w = w;
    op.h = h;
    ops.push_back(std::move(op));
}

void RecordingSurface::stretchBlt(int dx, int dy, int dw, int dh, DrawingSurface&, int, int, int, int) {
    DrawOp op{OpKind::StretchBlt};
    op.x = dx;
    op.y = dy;
    op.w = dw;
    op.h = dh;
    ops.push_back(std::move(op));
}

bool RecordingSurface::getPixels(std::vector<uint8_t>& bgrx) {
    // Fits the buffer to the surface, 4 bytes a pixel: new bytes are zero, and what setPixels
    // stored is kept up to that size.
    pixels_.resize(static_cast<size_t>(w_) * h_ * 4);
    bgrx = pixels_;
    return true;
}

bool RecordingSurface::setPixels(const std::vector<uint8_t>& bgrx) {
    pixels_ = bgrx;
    return true;
}

std::vector<const DrawOp*> RecordingSurface::texts() const { return of(OpKind::Text); }

const DrawOp* RecordingSurface::findText(std::u16string_view text) const {
    for (const auto& op : ops)
        if (op.kind == OpKind::Text && op.text == text) return &op;
    return nullptr;
}

// The pointers refer into ops, so further drawing can invalidate them; query after drawing is
// done.
std::vector<const DrawOp*> RecordingSurface::of(OpKind kind) const {
    std::vector<const DrawOp*> out;
    for (const auto& op : ops)
        if (op.kind == kind) out.push_back(&op);
    return out;
}

std::vector<RecordingSurface::Segment> RecordingSurface::segments() const {
    std::vector<Segment> out;
    for (const auto& op : ops) {
        if (op.kind != OpKind::LineTo && op.kind != OpKind::PolylineTo) continue;
        // Starting at 1 gives n - 1 segments for n points.
        for (size_t i = 1; i < op.points.size(); ++i) out.push_back({op.points[i - 1], op.points[i], op.pen});
    }
    return out;
}

}  // namespace vx31
