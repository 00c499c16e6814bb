// SPDX-License-Identifier: Apache-2.0
#pragma once
// Moving through a measurement from the keyboard: the arrows pan by a tenth
// of the window (as a Shift+wheel notch does), Page Up/Down by a whole
// window, Home and End go to the recording's start and end, and zooming in
// or out takes one wheel step around the window's centre. Every move goes
// through the wheel's own moves and so through the drawing's pan clamp; the
// window maps its keys to these and nothing else.

#include "graph/Navigation.h"

namespace vx31 {

enum class ViewKey { StepBack, StepForward, PageBack, PageForward, Start, End, ZoomIn, ZoomOut };

// Applies `key` to the view. Ignored without a measurement and during a
// drag (the drag owns the window until it is released). Returns true when
// the window changed and the graph must be redrawn.
bool navigationKey(const NavigationContext& c, ViewKey key);

}  // namespace vx31
