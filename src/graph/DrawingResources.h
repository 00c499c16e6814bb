// SPDX-License-Identifier: Apache-2.0
#pragma once
// Fonts, colours and pens of the graph (and of the printout, which takes the
// same colours). They are plain descriptions; a surface turns them into its
// own objects when they are selected.

#include <array>

#include "platform/DrawingSurface.h"

namespace vx31 {

// The fixed-pitch face in which a full-width character takes two columns;
// the list's column layout relies on it.
inline constexpr char16_t kGothicFace[] = u"ＭＳ ゴシック";
inline constexpr char16_t kUiGothicFace[] = u"MS UI Gothic";

namespace colors {
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kGrid{192, 192, 192};
inline constexpr Rgb kFrame{64, 64, 64};
inline constexpr Rgb kMarker{255, 64, 64};
inline constexpr Rgb kOxHb{225, 0, 0};
inline constexpr Rgb kDxHb{0, 0, 225};
inline constexpr Rgb kToHb{0, 225, 0};
inline constexpr Rgb kRso2{192, 96, 164};
// Titles and labels; restart labels.
inline constexpr Rgb kText{64, 64, 64};
inline constexpr Rgb kRestartText{164, 164, 164};
// The user's markers: a teal that none of the four traces, the grid or the
// restart markers' red comes near; the bands light enough for the traces
// to stay plain over them; an excluded interval grey and hatched.
inline constexpr Rgb kUserMarker{0, 128, 150};
inline constexpr Rgb kUserMarkerText{0, 96, 112};
inline constexpr Rgb kUserMarkerBand{218, 238, 243};
inline constexpr Rgb kExcludedBand{238, 238, 238};
inline constexpr Rgb kExcludedHatch{160, 160, 160};
inline constexpr Rgb kExcludedText{96, 96, 96};
// The note that a recording's file ends early: a dark red that reads as a
// warning beside the grey date line.
inline constexpr Rgb kIncomplete{176, 0, 0};
}  // namespace colors

// The four channels in legend order.
enum class Channel { OxHb = 0, DxHb = 1, ToHb = 2, Rso2 = 3 };
inline constexpr std::array<Channel, 4> kLegendOrder{Channel::OxHb, Channel::DxHb, Channel::ToHb, Channel::Rso2};
// Drawing order of the traces: oxHb ends on top.
inline constexpr std::array<Channel, 4> kTraceOrder{Channel::Rso2, Channel::ToHb, Channel::DxHb, Channel::OxHb};

inline constexpr Rgb channelColor(Channel c) {
    switch (c) {
        case Channel::OxHb:
            return colors::kOxHb;
        case Channel::DxHb:
            return colors::kDxHb;
        case Channel::ToHb:
            return colors::kToHb;
        case Channel::Rso2:
            return colors::kRso2;
    }
    return colors::kFrame;
}

inline PenSpec gridPen() { return {1, colors::kGrid}; }
inline PenSpec framePen() { return {1, colors::kFrame}; }
inline PenSpec markerPen() { return {1, colors::kMarker}; }
inline PenSpec tracePen(Channel c) { return {2, channelColor(c)}; }
inline PenSpec switchOutlinePen(Channel c) { return {1, channelColor(c)}; }

// Axis titles, date line, value, time and restart labels.
inline FontSpec labelFont() { return {16, true, kGothicFace}; }
inline FontSpec legendFont(int legendUnit) { return {legendUnit, true, kGothicFace}; }
// Buttons, the list, the combo boxes and their labels.
inline FontSpec controlFont(int controlUnit) { return {controlUnit, false, kGothicFace}; }
// The title "Viewer".
inline FontSpec titleFont(int titleHeight) { return {titleHeight, false, kUiGothicFace}; }

}  // namespace vx31
