// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a memory image remembers of its last large fill: the rectangle, the
// colour, and which 16 x 16 tiles anything has been drawn into since. The
// graph's back buffer starts every frame with the same white fill of almost
// the whole image; with the memo that fill rewrites only the tiles the
// previous frame drew into (traces, grid, labels), since the rest of the
// rectangle still holds the colour. Writing eight megabytes of white per
// frame was a third of a frame's time.
//
// The memo is only as good as its callers: every write into the image other
// than through fill() must be reported with touch() (or forget()).

#include <cstdint>
#include <vector>

namespace vx31 {

class FillMemo {
public:
    // An image of width x height pixels whose content is not known.
    void reset(int width, int height);
    // The content is not known any more (pixels replaced wholesale).
    void forget() { known_ = false; }
    // Pixels in [left, right) x [top, bottom) may have been written.
    void touch(int left, int top, int right, int bottom);
    // Fills [left, right) x [top, bottom) (inside the image) of `bits`, rows
    // of `stride` pixels, with `color`. A fill of the remembered rectangle
    // and colour rewrites only the touched tiles; a fill of at least half
    // the image becomes the remembered one.
    void fill(uint32_t* bits, long stride, int left, int top, int right, int bottom, uint32_t color);

private:
    static constexpr int kTile = 8;
    void clearTouched();

    int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
    bool known_ = false;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    uint32_t color_ = 0;
    std::vector<uint8_t> touched_;  // tilesY_ rows of tilesX_ tiles
    bool anyTouched_ = false;
};

}  // namespace vx31
