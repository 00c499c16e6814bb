// SPDX-License-Identifier: Apache-2.0
#include "app/FrameRedraws.h"

#include <QLineEdit>

namespace vx31 {

// Ties redraws to activity on the window's frame and owns the event filters that report it. Frame
// activity sets a flag in the shared state and redraws if the last drawing is old enough; the next
// input in the window redraws once more and clears the flag. installFilters connects both methods
// to the frame filter.
void FrameRedraws::frameActivity() {
    state_.nonClientActive = true;
    if (isMoreThan(clock_.milliseconds(), state_.drawn.startTime, 1000)) redraw_();
}

void FrameRedraws::inputAfterFrame() {
    if (!state_.nonClientActive) return;
    redraw_();
    state_.nonClientActive = false;
}

void FrameRedraws::installFilters(QWidget* window, std::initializer_list<QLineEdit*> edits,
                                  std::function<void(ModifierKey)> keyDown, std::function<void()> keyUp,
                                  std::function<void(ViewKey)> plotKey) {
    plotKeyFilter_ = std::make_unique<PlotKeyFilter>(std::move(plotKey));
    installOnWindow(window, plotKeyFilter_.get());
    comboGuard_ = std::make_unique<ComboTextGuard>();
    for (QLineEdit* edit : edits)
        if (edit) edit->installEventFilter(comboGuard_.get());
    modifierFilter_ = std::make_unique<ModifierKeyFilter>(std::move(keyDown), std::move(keyUp));
    installOnWindow(window, modifierFilter_.get());
    frameFilter_ = std::make_unique<FrameActivityFilter>(
        window, [this] { frameActivity(); }, [this] { inputAfterFrame(); });
    installOnWindow(window, frameFilter_.get());
}

// Destroying a filter object also detaches it from the widgets it watches, so no separate removal
// is needed.
void FrameRedraws::removeFilters() {
    frameFilter_.reset();
    modifierFilter_.reset();
    comboGuard_.reset();
    plotKeyFilter_.reset();
}

}  // namespace vx31
