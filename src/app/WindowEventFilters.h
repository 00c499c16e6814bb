// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window's event filters, one per purpose, each installed only on
// the widgets it concerns (installWindowFilters):
// - FrameActivityFilter: pointer activity on the window frame, and the first
//   input after it, which trigger redraws (X11 keeps the frame to itself);
// - ModifierKeyFilter: Shift and Ctrl going down and up anywhere in the
//   window, the drag modes of the navigation;
// - ComboTextGuard: the zoom and moving-average boxes' edit fields, whose
//   texts cannot be typed into;
// - PlotKeyFilter: the keys that move the plot's window, taken wherever the
//   window has the focus except in a widget that types or lists.

#include <QObject>
#include <functional>
#include <initializer_list>
#include <optional>

#include "graph/KeyNavigation.h"
#include "graph/PointerNavigation.h"

class QKeyEvent;
class QWidget;

namespace vx31 {

class FrameActivityFilter final : public QObject {
public:
    // `onFrame`: the pointer moved or clicked on the frame (or left the
    // window); `onInput`: the pointer or a key did something in the window.
    FrameActivityFilter(QWidget* window, std::function<void()> onFrame, std::function<void()> onInput);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void()> onFrame_, onInput_;
};

class ModifierKeyFilter final : public QObject {
public:
    ModifierKeyFilter(std::function<void(ModifierKey)> onDown, std::function<void()> onUp);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(ModifierKey)> onDown_;
    std::function<void()> onUp_;
};

class ComboTextGuard final : public QObject {
public:
    // Consumes typing, Delete, Backspace and composed input; arrows, Tab,
    // Enter and Escape pass.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The plot's keys: the arrows, Page Up/Down, Home, End, + (also = and the
// keypad's) and -. With Ctrl, Alt or Meta a key is left to the shortcuts
// (Ctrl+Z is the markers' undo), and F1 is never one of them.
std::optional<ViewKey> viewKeyOf(const QKeyEvent& key);

class PlotKeyFilter final : public QObject {
public:
    explicit PlotKeyFilter(std::function<void(ViewKey)> onKey) : onKey_(std::move(onKey)) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(ViewKey)> onKey_;
};

// Installs `filter` on `window` and every widget of that window (not on its
// pop-ups or other windows): what the window sees, whichever child has it.
void installOnWindow(QWidget* window, QObject* filter);

}  // namespace vx31
