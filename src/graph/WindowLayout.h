// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where every visible control of the main window goes, computed once from
// the screen. The window is never laid out again afterwards.

#include <vector>

#include "graph/GraphGeometry.h"

namespace vx31 {

enum class ControlFont { None, Control, Title };

// The part a control plays in the layout. The window's table of controls
// gives each placed control its role; the layout knows controls only by it.
enum class LayoutRole {
    ProductLogo,
    Title,
    Graph,
    SdImport,
    Open,
    SaveCsv,
    Print,
    List,
    Remove,
    ZoomLabel,
    Zoom,
    AverageLabel,
    Average,
    MakerLogo,
};

struct ControlPlacement {
    LayoutRole role = LayoutRole::Graph;
    int x = 0, y = 0, width = 0, height = 0;
    ControlFont font = ControlFont::None;
};

struct LogoSize {
    int width = 0, height = 0;
};

// Sizes of the two logo bitmaps.
constexpr int kLogoBitmapWidth = 400;
constexpr int kMakerLogoHeight = 116;
constexpr int kProductLogoHeight = 65;

struct WindowLayout {
    ScreenMetrics screen;
    LayoutUnits units;
    GraphGeometry graph;
    LogoSize productLogo;                    // display size in the ProductLogo control
    LogoSize makerLogo;                      // display size in the MakerLogo control
    std::vector<ControlPlacement> controls;  // one per role

    const ControlPlacement* find(LayoutRole role) const;
};

// `screen` must already be clamped (clampScreenMetrics).
WindowLayout computeWindowLayout(const ScreenMetrics& screen);

// Maker logo size: as tall as the title, unless the room right of the
// control column or above the bottom of the screen is smaller; keeps the
// picture's 400 : 116 proportion. Exposed for its own tests.
LogoSize makerLogoSize(int screenWidth, int screenHeight, int menuHeight, int titleHeight, int rightColumnX,
                       int lowestRowY);

}  // namespace vx31
