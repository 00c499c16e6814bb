// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window's boxes showing what the ViewerState holds: the measurement
// list box shows the list's lines and selection (the state is the one
// record of both; the box only tells of the user's choice), and the two
// selection boxes get their items.

#include <string>
#include <vector>

class QComboBox;
class QListWidget;

namespace vx31 {

class MeasurementList;

// What the list box was last filled from: the list's rebuild count.
struct ShownList {
    int rebuilds = -1;  // none yet
};

// Makes `box` show the lines and the selection of `list`: after a rebuild
// of the list the box is filled afresh, otherwise the appended lines are
// added. Selecting the row tells of a changed selection like the user's
// choice does, so the handler compares it with the state's first.
void showMeasurementList(QListWidget& box, const MeasurementList& list, ShownList& shown);

// The selected row, not the current one: a list box that gets the focus
// makes its first row current without selecting it, and while the
// selection changes the current row still names the old line. -1 for none.
int selectedRow(const QListWidget& box);

// The selection boxes only offer their items: an edited text (a paste from
// the context menu, say) goes straight back to the selected item's. Setting
// it tells of an equal text again, which ends here.
void restoreComboText(QComboBox& box);

// Fills a selection box with `items` and selects item `selected`.
void fillComboBox(QComboBox& box, const std::vector<std::u16string>& items, int selected);

}  // namespace vx31
