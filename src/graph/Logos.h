// SPDX-License-Identifier: Apache-2.0
#pragma once
// The maker and product logos: recoloured once against the window's face
// colour so they sit on the window without a white box, then painted scaled
// into their two controls.

#include <cstdint>
#include <vector>

#include "graph/WindowLayout.h"
#include "platform/DrawingSurface.h"

namespace vx31 {

enum class Logo { Maker, Product };

// The logo's own main colour; the artwork blends it with white (red 255).
Rgb logoMainColor(Logo logo);

// New colour of one logo pixel on face colour `face`.
Rgb recolourLogoPixel(Logo logo, Rgb pixel, Rgb face);

// Recolours rows of 4-byte pixels (blue, green, red, fourth byte) in place;
// the fourth byte becomes 0.
void recolourLogoPixels(Logo logo, std::vector<uint8_t>& bgrx, Rgb face);

// Reads, recolours and writes back the pixels of a logo surface. False when
// the surface gives no pixel access.
bool recolourLogoSurface(Logo logo, DrawingSurface& surface, Rgb face);

struct LogoSurfaces {
    DrawingSurface* productLogo = nullptr;    // 400 x 65, recoloured
    DrawingSurface* makerLogo = nullptr;      // 400 x 116, recoloured
    DrawingSurface* productTarget = nullptr;  // control 1039
    DrawingSurface* makerTarget = nullptr;    // control 1035
    LogoSize productSize;
    LogoSize makerSize;
};

// Copies both logos scaled, with smoothing, to (0, 0) of their controls:
// first the product logo, then the maker logo. Missing surfaces are skipped.
void paintLogos(const LogoSurfaces& logos);

}  // namespace vx31
