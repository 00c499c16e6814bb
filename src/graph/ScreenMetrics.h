// SPDX-License-Identifier: Apache-2.0
#pragma once
// The screen the window is laid out for, read once at start-up.

namespace vx31 {

struct ScreenMetrics {
    int screenWidth = 1280;  // W: full-screen client width, clamped to 740..2048
    int screenHeight = 960;  // H: full-screen client height, not clamped
    int menuHeight = 20;     // M: height of a one-line menu bar
};

constexpr int kMinScreenWidth = 740;
constexpr int kMaxScreenWidth = 2048;

inline ScreenMetrics clampScreenMetrics(ScreenMetrics m) {
    if (m.screenWidth < kMinScreenWidth) m.screenWidth = kMinScreenWidth;
    if (m.screenWidth > kMaxScreenWidth) m.screenWidth = kMaxScreenWidth;
    return m;
}

}  // namespace vx31
