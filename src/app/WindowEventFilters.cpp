// SPDX-License-Identifier: Apache-2.0
#include "app/WindowEventFilters.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace vx31 {

FrameActivityFilter::FrameActivityFilter(QWidget* window, std::function<void()> onFrame, std::function<void()> onInput)
    : window_(window), onFrame_(std::move(onFrame)), onInput_(std::move(onInput)) {}

bool FrameActivityFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // X11 window managers keep the frame to themselves, so the pointer
    // leaving the window stands in for the non-client messages where Qt does
    // not deliver those.
    const bool frame = type == QEvent::NonClientAreaMouseMove || type == QEvent::NonClientAreaMouseButtonPress ||
                       type == QEvent::NonClientAreaMouseButtonRelease ||
                       type == QEvent::NonClientAreaMouseButtonDblClick ||
                       (type == QEvent::Leave && watched == window_);
    const bool input = type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonRelease || type == QEvent::KeyPress || type == QEvent::KeyRelease ||
                       type == QEvent::Wheel || type == QEvent::Enter;
    if (frame)
        onFrame_();
    else if (input)
        onInput_();
    return false;
}

ModifierKeyFilter::ModifierKeyFilter(std::function<void(ModifierKey)> onDown, std::function<void()> onUp)
    : onDown_(std::move(onDown)), onUp_(std::move(onUp)) {}

bool ModifierKeyFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            if (key->key() == Qt::Key_Shift) onDown_(ModifierKey::Shift);
            if (key->key() == Qt::Key_Control) onDown_(ModifierKey::Ctrl);
        }
    } else if (event->type() == QEvent::KeyRelease) {
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) onUp_();
    }
    return false;
}

bool ComboTextGuard::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::InputMethod) return true;  // composed input is typing too
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    if (k != Qt::Key_Delete && k != Qt::Key_Backspace && key->text().isEmpty()) return false;
    const bool passes =
        k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape;
    return !passes;
}

std::optional<ViewKey> viewKeyOf(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    switch (key.key()) {
        case Qt::Key_Left:
            return ViewKey::StepBack;
        case Qt::Key_Right:
            return ViewKey::StepForward;
        case Qt::Key_PageUp:
            return ViewKey::PageBack;
        case Qt::Key_PageDown:
            return ViewKey::PageForward;
        case Qt::Key_Home:
            return ViewKey::Start;
        case Qt::Key_End:
            return ViewKey::End;
        // "=" shares its key with "+" on US keyboards.
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return ViewKey::ZoomIn;
        case Qt::Key_Minus:
            return ViewKey::ZoomOut;
        default:
            return std::nullopt;
    }
}

namespace {

// A widget that uses these keys itself: its text, its list or its choice.
bool takesKeys(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

}  // namespace

bool PlotKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    // Only where the key arrives, not again as it travels up from a widget
    // that left it: a key the list ignored is still the list's.
    const QWidget* focus = w->window()->focusWidget();
    if (focus ? focus != w : w != w->window()) return false;
    if (takesKeys(w)) return false;
    const auto key = viewKeyOf(*static_cast<QKeyEvent*>(event));
    if (!key) return false;
    onKey_(*key);  // held down, the key repeats the move
    return true;
}

void installOnWindow(QWidget* window, QObject* filter) {
    window->installEventFilter(filter);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window) w->installEventFilter(filter);
}

}  // namespace vx31
