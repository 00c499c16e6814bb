// SPDX-License-Identifier: Apache-2.0
#include "graph/WindowLayout.h"

#include <algorithm>

namespace vx31 {

// Places the window's controls from the screen size alone. computeWindowLayout derives the units
// and the graph geometry first, then the row positions and logo sizes, and last adds one placement
// per role. makerLogoSize fits its logo to the room right of xr and below yc. find scans the
// finished list and returns a pointer into it, or null when the role is absent, so the pointer
// must not outlive the layout.
const ControlPlacement* WindowLayout::find(LayoutRole role) const {
    for (const auto& c : controls)
        if (c.role == role) return &c;
    return nullptr;
}

LogoSize makerLogoSize(int W, int H, int M, int t, int xr, int yc) {
    int h = t + 2;
    int w = 0;
    if (yc + h < H + M) {
        w = h * kLogoBitmapWidth / kMakerLogoHeight;
        // With W 1280 and xr 900 the width is held to 370, which leaves 10 pixels at the right
        // edge.
        if (xr + w + 10 >= W) {
            w = W - xr - 10;
            h = w * kMakerLogoHeight / kLogoBitmapWidth;
        }
    } else {
        const int e = H + M - yc;
        const int g = e * kLogoBitmapWidth / kMakerLogoHeight;
        if (xr + g + 10 < W) {
            w = g;
            h = g * kMakerLogoHeight / kLogoBitmapWidth;
        } else {
            // The width is the tighter limit here, so the height follows from it and the width is
            // derived back to keep the proportions.
            h = std::min((W - xr - 10) * kMakerLogoHeight / kLogoBitmapWidth, e);
            w = h * kLogoBitmapWidth / kMakerLogoHeight;
        }
    }
    return {w, h};
}

WindowLayout computeWindowLayout(const ScreenMetrics& screen) {
    WindowLayout l;
    l.screen = screen;
    l.units = computeLayoutUnits(screen);
    l.graph = computeGraphGeometry(screen);
    const int W = screen.screenWidth, H = screen.screenHeight, M = screen.menuHeight;
    const int u = l.units.controlUnit, t = l.units.titleHeight, d = l.units.gap;
    // The list ends at 37u + 10, so this column starts one u to its right.
    const int xr = 38 * u + 10;
    const int k = u + 2;

    const int y0 = (t + 20) + l.graph.graphHeight + d + u / 2;
    // With u 16 and d 6 the rows are 34 apart and the buttons 32 tall, leaving 2 pixels between
    // them.
    const int y1 = y0 + d + 7 * u / 4;
    const int y2 = y1 + d + 7 * u / 4;
    const int y3 = y2 + d + 7 * u / 4;
    const int ya = y0 + 9 * u / 4 + d;
    const int yb = ya + 5 * u / 4 + d;
    const int yc = yb + 5 * u / 4 + d;

    // With t 30 this gives 32 * 19 / 4 = 152; the title's x builds on it too.
    const int v = (t + 2) * 19 / 4;
    l.productLogo = {v, kProductLogoHeight * v / kLogoBitmapWidth};
    l.makerLogo = makerLogoSize(W, H, M, t, xr, yc);

    // The list shows whole lines only: its height is a multiple of u that
    // fits between the first row and the bottom of the screen.
    const int listHeight = u > 0 ? u * ((H - y0 - M) / u) : 0;

    auto& c = l.controls;
    c.push_back(
        {LayoutRole::ProductLogo, 10, t / 10 + 10, l.productLogo.width, l.productLogo.height, ControlFont::None});
    c.push_back({LayoutRole::Title, 3 * t / 4 + v + 10, 10, 3 * (t + 2), t, ControlFont::Title});
    c.push_back({LayoutRole::Graph, 10, t + 20, l.graph.graphWidth, l.graph.graphHeight, ControlFont::None});
    c.push_back({LayoutRole::SdImport, 10, y0, 14 * u, 2 * u, ControlFont::Control});
    c.push_back({LayoutRole::Open, 10, y1, 14 * u, 2 * u, ControlFont::Control});
    c.push_back({LayoutRole::SaveCsv, 10, y2, 14 * u, 2 * u, ControlFont::Control});
    c.push_back({LayoutRole::Print, 10, y3, 14 * u, 2 * u, ControlFont::Control});
    // With H 960, M 20, y0 705 and u 16, 235 pixels remain and the list takes 14 lines, 224
    // pixels.
    c.push_back({LayoutRole::List, 15 * u + 10, y0, 22 * u, listHeight, ControlFont::Control});
    c.push_back({LayoutRole::Remove, xr, y0, 11 * u, 2 * u, ControlFont::Control});
    c.push_back({LayoutRole::ZoomLabel, xr, ya + 4, 4 * k, k, ControlFont::Control});
    c.push_back({LayoutRole::Zoom, xr + 5 * k, ya, 5 * k, k, ControlFont::Control});
    c.push_back({LayoutRole::AverageLabel, xr, yb + 4, 4 * k, k, ControlFont::Control});
    c.push_back({LayoutRole::Average, xr + 5 * k, yb, 5 * k, k, ControlFont::Control});
    c.push_back({LayoutRole::MakerLogo, W - l.makerLogo.width - 10, H - l.makerLogo.height - M, l.makerLogo.width,
                 l.makerLogo.height, ControlFont::None});
    return l;
}

}  // namespace vx31
