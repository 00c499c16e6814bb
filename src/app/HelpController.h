// SPDX-License-Identifier: Apache-2.0
#pragma once
// The help of the main window: F1 (an action of the main window, whatever
// control has the focus) and the plot menu's "ヘルプ" show the one help
// window, made on first use and raised when asked for again.

#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace vx31 {

class HelpWindow;

class HelpController : public QObject {
public:
    // `owner` is the main window: it gets the F1 action and parents the
    // help window.
    explicit HelpController(QWidget& owner);

    // Shows the window, raised and active.
    void show();
    HelpWindow* window() const;
    QAction* helpAction() const { return help_; }

private:
    QWidget& owner_;
    QAction* help_ = nullptr;
    QPointer<HelpWindow> window_;
};

}  // namespace vx31
