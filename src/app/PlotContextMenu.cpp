// SPDX-License-Identifier: Apache-2.0
#include "app/PlotContextMenu.h"

#include <QMenu>

#include "platform/qt/LanguageFaces.h"

namespace vx31 {

// Builds a menu with one action per entry, in the order given, and opens it without blocking. Each
// action holds its own copy of run, so the entries may be gone by the time one is picked.
QMenu* popUpPlotContextMenu(QWidget* parent, const QPoint& globalPos, const QFont& font,
                            const std::vector<PlotMenuEntry>& entries) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("plotContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose, true);
    menu->setFont(fontForLanguage(font));
    for (const PlotMenuEntry& e : entries) {
        QAction* action = menu->addAction(e.text);
        QObject::connect(action, &QAction::triggered, menu, [run = e.run] { run(); });
    }
    menu->popup(globalPos);
    return menu;
}

}  // namespace vx31
