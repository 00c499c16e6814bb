#pragma once
// Where every visible control of the main window goes, computed once from
// the screen. The window is never laid out again afterwards.

#include <vector>

#include "graph/GraphGeometry.h"

namespace vx31 {

enum class ControlFont { None, Control, Title };

struct ControlPlacement {
    int id = 0;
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
    LogoSize productLogo;  // display size in control 1039
    LogoSize makerLogo;    // display size in control 1035
    std::vector<ControlPlacement> controls;

    const ControlPlacement* find(int id) const;
};

// `screen` must already be clamped (clampScreenMetrics).
WindowLayout computeWindowLayout(const ScreenMetrics& screen);

// Maker logo size: as tall as the title, unless the room right of the
// control column or above the bottom of the screen is smaller; keeps the
// picture's 400 : 116 proportion. Exposed for its own tests.
LogoSize makerLogoSize(int screenWidth, int screenHeight, int menuHeight, int titleHeight, int rightColumnX,
                       int lowestRowY);

}  // namespace vx31
