// SPDX-License-Identifier: Apache-2.0
#pragma once
// The measurement list's context menu: "フォルダの統計をCSVで保存…" saves the
// statistics of every recording in the folder of the selected file (or in
// the device archive) as one table, with a progress dialog that can be
// cancelled. The work is cohort/FolderStatisticsSave; this connects it to
// the list box and the progress dialog.

#include <QObject>
#include <QPoint>

#include "app/ViewerState.h"
#include "cohort/FolderStatisticsSave.h"

class QListWidget;
class QMenu;
class QWidget;

namespace vx31 {

class SystemServices;

class FolderStatisticsController : public QObject {
public:
    FolderStatisticsController(ViewerState& state, SystemServices& services, QListWidget& list, QWidget& owner);

    // The list's context menu, one entry per line.
    QMenu* makeMenu();
    // The entry's command.
    FolderStatisticsOutcome saveFolderStatistics();

private:
    void popUp(const QPoint& at);

    ViewerState& state_;
    SystemServices& services_;
    QListWidget& list_;
    QWidget& owner_;
};

}  // namespace vx31
