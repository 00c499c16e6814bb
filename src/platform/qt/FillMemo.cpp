// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/FillMemo.h"

#include <algorithm>

namespace vx31 {

namespace {

// Fills rectangles of a pixel image while rewriting as little as it can. A fill of at least half
// the image is remembered and the tile flags are cleared; writes reported later flag the tiles
// they overlap, and the same fill again repaints just those. reset() must come first, since it
// sizes the flags and sets the bounds that touch() cuts to. Rectangles are half-open, so the right
// column and bottom row are not written.
void fillRows(uint32_t* bits, long stride, int left, int top, int right, int bottom, uint32_t color) {
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = bits + y * stride;
        std::fill(row + left, row + right, color);
    }
}

}  // namespace

void FillMemo::reset(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounds up so that a partial tile at the edge has a flag too: a width of 20 gives (20 + 7) /
    // 8 = 3 tiles.
    tilesX_ = (width_ + kTile - 1) / kTile;
    tilesY_ = (height_ + kTile - 1) / kTile;
    touched_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), 0);
    anyTouched_ = false;
    known_ = false;
}

void FillMemo::clearTouched() {
    if (anyTouched_) std::fill(touched_.begin(), touched_.end(), uint8_t{0});
    anyTouched_ = false;
}

void FillMemo::touch(int left, int top, int right, int bottom) {
    if (!known_) return;  // nothing to keep track of
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom) return;
    // The last tile comes from right - 1 because right is exclusive: a span from 8 to 16 flags
    // tile 1 alone, not tile 2.
    const int tx0 = left / kTile, tx1 = (right - 1) / kTile;
    for (int ty = top / kTile; ty <= (bottom - 1) / kTile; ++ty) {
        uint8_t* row = touched_.data() + static_cast<size_t>(ty) * static_cast<size_t>(tilesX_);
        std::fill(row + tx0, row + tx1 + 1, uint8_t{1});
    }
    anyTouched_ = true;
}

void FillMemo::fill(uint32_t* bits, long stride, int left, int top, int right, int bottom, uint32_t color) {
    if (left >= right || top >= bottom) return;
    if (known_ && left == left_ && top == top_ && right == right_ && bottom == bottom_ && color == color_) {
        if (!anyTouched_) return;
        // Runs of touched tiles along each row of tiles, cut to the rectangle.
        for (int ty = top / kTile; ty <= (bottom - 1) / kTile; ++ty) {
            const uint8_t* row = touched_.data() + static_cast<size_t>(ty) * static_cast<size_t>(tilesX_);
            const int y0 = std::max(top, ty * kTile), y1 = std::min(bottom, (ty + 1) * kTile);
            for (int tx = left / kTile; tx <= (right - 1) / kTile;) {
                if (!row[tx]) {
                    ++tx;
                    continue;
                }
                int end = tx;
                while (end <= (right - 1) / kTile && row[end]) ++end;
                // The run is cut to the rectangle, as tiles on its border can also hold pixels
                // outside it that must keep their content.
                fillRows(bits, stride, std::max(left, tx * kTile), y0, std::min(right, end * kTile), y1, color);
                tx = end;
            }
        }
        clearTouched();
        return;
    }
    fillRows(bits, stride, left, top, right, bottom, color);
    const long area = static_cast<long>(right - left) * (bottom - top);
    if (area * 2 >= static_cast<long>(width_) * height_) {
        known_ = true;
        left_ = left;
        top_ = top;
        right_ = right;
        bottom_ = bottom;
        color_ = color;
        clearTouched();
    } else {
        // A smaller fill counts as drawing over the remembered one, so its tiles are repainted
        // next time.
        touch(left, top, right, bottom);
    }
}

}  // namespace vx31
