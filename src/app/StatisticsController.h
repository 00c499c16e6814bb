// SPDX-License-Identifier: Apache-2.0
#pragma once
// The statistics window of the plot's context menu ("統計…"): one window,
// made on first use and kept while the main window lives, non-modal. It
// reads the record and the view of the ViewerState and is told of every
// drawing (the view or the moving average may have changed).

#include <QFont>
#include <QObject>
#include <QPointer>
#include <functional>

#include "app/ViewerState.h"

class QWidget;

namespace vx31 {

class StatisticsWindow;
class SystemServices;

class StatisticsController : public QObject {
public:
    // `owner` is the main window, the statistics window's parent.
    // The window's settings are kept through `services` for the next run.
    // `redraw` draws the graph again (an event's row centred the view).
    StatisticsController(ViewerState& state, SystemServices& services, QWidget& owner, std::function<void()> redraw)
        : state_(state), services_(services), owner_(owner), redraw_(std::move(redraw)) {}

    // Shows the window (made and placed on first use), raised and active.
    void show(const QFont& font);
    // Every drawing of the graph.
    void graphDrawn();
    StatisticsWindow* window() const;

private:
    ViewerState& state_;
    SystemServices& services_;
    QWidget& owner_;
    std::function<void()> redraw_;
    QPointer<StatisticsWindow> window_;
};

}  // namespace vx31
