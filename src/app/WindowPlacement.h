// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the main window's frame goes and how large its client area is. The
// frame is W x (H + M) at the top-left of the work area, as the layout was
// computed for, but never beyond the work area: a window manager's frame is
// measured only after the first show, and a screen whose work area is
// smaller than the layout's would otherwise push the frame off the screen.

#include <QMargins>
#include <QRect>

class QWidget;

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

// A window's frame moved (and, when larger, shrunk) to lie wholly inside
// the work area: a tool window centred on the main window, or one whose
// size comes from a large font, would otherwise hang below the screen.
QRect keptInside(const QRect& frame, const QRect& workArea);

// Places `window` (not the main window) centred over `over` and wholly
// inside the work area of the screen `over` is on.
void placeOver(QWidget& window, const QWidget& over);

// The window manager's decoration around `window`'s client area; zero until
// the window has been framed.
QMargins frameMarginsOf(const QWidget& window);

// The metrics of the primary screen as the layout takes them: the client
// area of a full-screen window (the work area less a title bar in
// `window`'s style) and the height of a menu bar.
ScreenMetrics primaryScreenMetrics(const QWidget& window);

// Keeps the main window at one size (minimum = maximum, so it cannot be
// resized or maximised) with its whole frame inside the work area. A window
// manager tells the frame's size only after the first show, and moves the
// window when it frames it: the window is placed again then.
class MainWindowPlacer {
public:
    // `realScreen`: the work area is the window's screen's; otherwise the
    // one the metrics describe.
    void place(QWidget& window, const ScreenMetrics& screen, bool realScreen);
    // After a move: placed again when the frame's margins have changed.
    void moved(QWidget& window, const ScreenMetrics& screen, bool realScreen);

private:
    QMargins placed_;  // the frame margins the last placement used
};

}  // namespace vx31
