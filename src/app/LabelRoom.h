// SPDX-License-Identifier: Apache-2.0
#pragma once
// The room between a label and the field it names. The style's spacing is a
// few pixels whatever the font, and the window's faces draw some Latin
// words ("End time", "Shortest event") up to that much wider than they
// measure, so an English label would touch its field. Half a line of the
// window's font keeps them apart in both languages.

#include <QFont>
#include <QFontMetrics>

namespace vx31 {

inline int labelRoom(const QFont& font) { return QFontMetrics(font).height() / 2; }

}  // namespace vx31
