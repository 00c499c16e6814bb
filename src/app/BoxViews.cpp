// SPDX-License-Identifier: Apache-2.0
#include "app/BoxViews.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "library/MeasurementList.h"
#include "platform/qt/QtControls.h"

namespace vx31 {

// Brings the window's boxes in line with data held elsewhere: the list box grows by the missing
// rows where it can and is refilled where it must, while a combo box is refilled whole or has its
// edited text put back.
void showMeasurementList(QListWidget& box, const MeasurementList& list, ShownList& shown) {
    const std::vector<ListEntry>& entries = list.entries();
    // With 5 rows shown and 3 entries left, the loop below would add nothing and leave stale rows,
    // so a surplus also forces a refill.
    if (shown.rebuilds != list.rebuilds() || box.count() > list.Count()) {
        box.clear();
        shown.rebuilds = list.rebuilds();
    }
    // A line cuts the name to its column (two lines can look alike): the
    // line's tooltip is the whole path.
    for (int i = box.count(); i < list.Count(); ++i) {
        const ListEntry& e = entries[static_cast<size_t>(i)];
        box.addItem(toQString(e.line));
        box.item(i)->setToolTip(toQString(e.path));
    }
    const int selected = list.SelectedIndex();
    if (selectedRow(box) == selected) return;
    if (selected < 0) {
        box.setCurrentRow(-1);
        // Qt keeps the current row and the selection apart, so dropping the first need not drop
        // the second.
        box.clearSelection();
    } else {
        box.setCurrentRow(selected);
    }
}

int selectedRow(const QListWidget& box) {
    const QList<QListWidgetItem*> selected = box.selectedItems();
    return selected.isEmpty() ? -1 : box.row(selected.first());
}

void restoreComboText(QComboBox& box) {
    // With no current item this is empty, and the edit is emptied too.
    const QString selected = box.itemText(box.currentIndex());
    if (box.lineEdit() && box.lineEdit()->text() != selected) box.lineEdit()->setText(selected);
}

void fillComboBox(QComboBox& box, const std::vector<std::u16string>& items, int selected) {
    QtComboBox adapter(&box);
    adapter.resetContent();
    for (const auto& t : items) adapter.insertString(-1, t);
    adapter.setCurSel(selected);
}

}  // namespace vx31
