// SPDX-License-Identifier: Apache-2.0
#include "app/StatisticsController.h"

#include <QScreen>

#include "app/CentreView.h"
#include "app/StatisticsWindow.h"
#include "usecases/RememberedAnalysis.h"

namespace vx31 {

void StatisticsController::show(const QFont& font) {
    if (!window_) {
        window_ = new StatisticsWindow(
            state_.record, state_.view, [this] { return state_.selection.smoothing(); },
            [this] { return state_.markers.markers(); }, [this] { return state_.markers.measurementPath(); },
            state_.analysis, [this](const AnalysisSettings& s) { rememberAnalysisSettings(services_, s); }, font,
            &owner_);
        // An event double-clicked: its middle in the middle of the plot.
        window_->onShowEvent([this](int32_t first, int32_t end) {
            centreViewOn(state_, first + (end - first) / 2);
            if (redraw_) redraw_();
        });
        // First shown at the top right of the screen, clear of the plot's
        // left part and of the controls below it.
        if (const QScreen* screen = owner_.screen()) {
            const QRect room = screen->availableGeometry();
            window_->move(room.right() - window_->frameGeometry().width(), room.top());
        }
    }
    window_->refresh();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

StatisticsWindow* StatisticsController::window() const { return window_; }

void StatisticsController::graphDrawn() {
    if (window_) window_->viewChanged();
}

}  // namespace vx31
