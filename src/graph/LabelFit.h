// SPDX-License-Identifier: Apache-2.0
#pragma once
// A marker's label cut to the room of the plot. Cutting one UTF-16 unit at a
// time and measuring the whole text again each time took a minute for a
// label of 16 KB (and the viewer stopped answering); the longest prefix that
// fits is found by halving instead, a few measurements whatever the length.

#include <string>

#include "platform/DrawingSurface.h"

namespace vx31 {

// The longest prefix of `text` that is at most `room` wide in the selected
// font, never ending in half a surrogate pair; at least its first unit (or
// none when that is half a pair) when nothing fits. `*width` is the width of
// what is returned. Prefix widths are taken to grow with the prefix, as they
// do for every font the viewer uses.
std::u16string fitLabel(DrawingSurface& surface, std::u16string text, int room, int* width);

}  // namespace vx31
