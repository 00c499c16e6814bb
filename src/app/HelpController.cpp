// SPDX-License-Identifier: Apache-2.0
#include "app/HelpController.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QWidget>

#include "app/HelpWindow.h"

namespace vx31 {

HelpController::HelpController(QWidget& owner) : owner_(owner) {
    help_ = new QAction(QCoreApplication::translate("HelpController", "ヘルプ"), &owner_);
    help_->setShortcut(QKeySequence(Qt::Key_F1));
    // Whichever control of the main window has the focus: the lists and
    // boxes have no use for F1 of their own.
    help_->setShortcutContext(Qt::WindowShortcut);
    owner_.addAction(help_);
    connect(help_, &QAction::triggered, this, [this] { show(); });
}

void HelpController::show() {
    if (!window_) window_ = new HelpWindow([](const QUrl& url) { QDesktopServices::openUrl(url); }, &owner_);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

HelpWindow* HelpController::window() const { return window_; }

}  // namespace vx31
