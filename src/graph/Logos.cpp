// SPDX-License-Identifier: Apache-2.0
#include "graph/Logos.h"

#include <algorithm>

namespace vx31 {

namespace {

// Linear map of one component from the logo's colour (at `base`) towards
// the face colour, never beyond the face colour.
int blend(int c, int base, int face, int range) { return std::min((c - base) * (face - base) / range + base, face); }

uint8_t byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

// recolourLogoPixel repeats these components as the bases of its blends, so the two must change
// together.
Rgb logoMainColor(Logo logo) { return logo == Logo::Maker ? Rgb{8, 121, 239} : Rgb{102, 204, 255}; }

Rgb recolourLogoPixel(Logo logo, Rgb p, Rgb face) {
    // Red alone sorts the pixels into face, main or blended; green and blue are not looked at
    // here.
    if (p.r == 255) return face;
    const Rgb main = logoMainColor(logo);
    if (p.r == main.r) return main;
    // Each range is 255 minus the base, so white would land on the face colour. Red 131 on a face
    // red of 240 gives 123 * 232 / 247 + 8 = 123.
    if (logo == Logo::Maker)
        return {byte(blend(p.r, 8, face.r, 247)), byte(blend(p.g, 121, face.g, 134)),
                byte(blend(p.b, 239, face.b, 16))};
    // Blue is already 255 in this main colour, which leaves no range to divide by.
    return {byte(blend(p.r, 102, face.r, 153)), byte(blend(p.g, 204, face.g, 51)), 255};
}

void recolourLogoPixels(Logo logo, std::vector<uint8_t>& bgrx, Rgb face) {
    for (size_t i = 0; i + 3 < bgrx.size(); i += 4) {
        const Rgb n = recolourLogoPixel(logo, Rgb{bgrx[i + 2], bgrx[i + 1], bgrx[i]}, face);
        bgrx[i] = n.b;
        bgrx[i + 1] = n.g;
        bgrx[i + 2] = n.r;
        bgrx[i + 3] = 0;
    }
}

// To be run once per surface: a second pass blends again, and the maker logo's red 240 on face red
// 240 would drop to 225.
bool recolourLogoSurface(Logo logo, DrawingSurface& surface, Rgb face) {
    std::vector<uint8_t> pixels;
    if (!surface.getPixels(pixels)) return false;
    recolourLogoPixels(logo, pixels, face);
    return surface.setPixels(pixels);
}

void paintLogos(const LogoSurfaces& l) {
    if (l.productLogo && l.productTarget)
        l.productTarget->stretchBlt(0, 0, l.productSize.width, l.productSize.height, *l.productLogo, 0, 0,
                                    kLogoBitmapWidth, kProductLogoHeight);
    if (l.makerLogo && l.makerTarget)
        l.makerTarget->stretchBlt(0, 0, l.makerSize.width, l.makerSize.height, *l.makerLogo, 0, 0, kLogoBitmapWidth,
                                  kMakerLogoHeight);
}

}  // namespace vx31
