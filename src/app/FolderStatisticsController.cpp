// SPDX-License-Identifier: Apache-2.0
#include "app/FolderStatisticsController.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <memory>

#include "platform/SystemServices.h"
#include "platform/qt/LanguageFaces.h"

namespace vx31 {

FolderStatisticsController::FolderStatisticsController(ViewerState& state, SystemServices& services, QListWidget& list,
                                                       QWidget& owner)
    : state_(state), services_(services), list_(list), owner_(owner) {
    list_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { popUp(at); });
}

QMenu* FolderStatisticsController::makeMenu() {
    auto* menu = new QMenu(&list_);
    menu->setFont(fontForLanguage(list_.font()));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* save = menu->addAction(QString::fromStdU16String(services_.words(MessageId::FolderStatisticsMenu)));
    // Queued: the save runs dialogs and an event loop of its own, and the menu
    // deletes itself on closing; run from inside its signal, the command would
    // return into a menu that is gone.
    connect(
        save, &QAction::triggered, this, [this] { saveFolderStatistics(); }, Qt::QueuedConnection);
    return menu;
}

void FolderStatisticsController::popUp(const QPoint& at) { makeMenu()->popup(list_.viewport()->mapToGlobal(at)); }

FolderStatisticsOutcome FolderStatisticsController::saveFolderStatistics() {
    const FolderStatisticsRequest request = folderStatisticsRequest(state_.list, state_.workingDirectory);
    // Made once the file is chosen: a progress dialog shows itself after its
    // minimum duration, and must not come up over the save dialog.
    std::unique_ptr<QProgressDialog> progress;
    // The statistics window's settings as they are now, with the moving
    // average the graph draws with: the table's figures are the window's.
    AnalysisSettings settings = state_.analysis;
    settings.statistics.smoothing = state_.selection.smoothing();
    return vx31::saveFolderStatistics(services_, request, settings, [&](size_t done, size_t total) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(
                QString::fromStdU16String(services_.words(MessageId::FolderStatisticsProgress)),
                QCoreApplication::translate("FolderStatisticsController", "キャンセル"), 0, static_cast<int>(total),
                &owner_);
            progress->setFont(fontForLanguage(progress->font()));  // its text ends in an ellipsis
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(300);
        }
        progress->setMaximum(static_cast<int>(total));
        progress->setValue(static_cast<int>(done));
        QApplication::processEvents();
        return !progress->wasCanceled();
    });
}

}  // namespace vx31
