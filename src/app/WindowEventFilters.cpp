#include "app/WindowEventFilters.h"

#include <QKeyEvent>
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

void installOnWindow(QWidget* window, QObject* filter) {
    window->installEventFilter(filter);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window) w->installEventFilter(filter);
}

}  // namespace vx31
