// SPDX-License-Identifier: Apache-2.0
#pragma once
// Redraws around the window's frame: while the pointer is on the frame the
// graph and logos are drawn again at most once a second (a window manager
// may have painted over them), and once more at the first input in the
// window after it. The window's three event filters are installed here too,
// each on the widgets it concerns.

#include <QWidget>
#include <functional>
#include <memory>

#include "app/ViewerState.h"
#include "app/WindowEventFilters.h"
#include "platform/Clock.h"

class QLineEdit;

namespace vx31 {

class FrameRedraws {
public:
    // `redraw` draws the graph and the logos again.
    FrameRedraws(ViewerState& state, Clock& clock, std::function<void()> redraw)
        : state_(state), clock_(clock), redraw_(std::move(redraw)) {}

    // Pointer activity on the frame, and the first input in the window after it.
    void frameActivity();
    void inputAfterFrame();

    // Installed last, called first: the redraw triggers see every event,
    // then the modifier keys (`keyDown`, `keyUp`), then the guard may
    // consume typing in the two selection boxes' `edits`, then the plot's
    // keys go to `plotKey`.
    void installFilters(QWidget* window, std::initializer_list<QLineEdit*> edits,
                        std::function<void(ModifierKey)> keyDown, std::function<void()> keyUp,
                        std::function<void(ViewKey)> plotKey);
    // The filters call into the window: removed before its children go.
    void removeFilters();

private:
    ViewerState& state_;
    Clock& clock_;
    std::function<void()> redraw_;
    std::unique_ptr<FrameActivityFilter> frameFilter_;
    std::unique_ptr<ModifierKeyFilter> modifierFilter_;
    std::unique_ptr<ComboTextGuard> comboGuard_;
    std::unique_ptr<PlotKeyFilter> plotKeyFilter_;
};

}  // namespace vx31
