#pragma once
// Where the main window's frame goes and how large its client area is. The
// frame is W x (H + M) at the top-left of the work area, as the layout was
// computed for, but never beyond the work area: a window manager's frame is
// measured only after the first show, and a screen whose work area is
// smaller than the layout's would otherwise push the frame off the screen.

#include <QMargins>
#include <QRect>

#include "graph/ScreenMetrics.h"

namespace vx31 {

struct WindowPlacement {
    QRect frame;       // outer frame, screen coordinates
    QSize clientSize;  // the dialog's own (fixed) size inside the frame
};

// `workArea`: the screen's available area; `frameMargins`: the window
// manager's decoration around the client area as known now (zero before the
// window has been framed).
WindowPlacement placeMainWindow(const ScreenMetrics& screen, const QRect& workArea, const QMargins& frameMargins);

}  // namespace vx31
