// SPDX-License-Identifier: Apache-2.0
#pragma once
// The user's changes of the markers on screen, for undo and redo: each add,
// edit or delete one step. Steps are changes, not lists: undo applies the
// inverse change to what the markers' file holds then (MarkerEdit.h), so
// that it takes back the user's own change and nothing another program
// wrote meanwhile.

#include <vector>

#include "markers/MarkerEdit.h"

namespace vx31 {

class MarkerHistory {
public:
    // A measurement loaded: nothing to undo or redo.
    void clear();

    // A change saved: it can be undone; what could be redone is gone.
    void done(MarkerEdit edit);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The change that undo / redo applies now (only when canUndo / canRedo).
    MarkerEdit nextUndo() const { return inverseOf(undo_.back()); }
    MarkerEdit nextRedo() const { return redo_.back(); }
    // That change was saved: the step moves to the other side.
    void undone();
    void redone();
    // That change could not be applied (its marker was deleted elsewhere):
    // the step is dropped.
    void dropUndo() { undo_.pop_back(); }
    void dropRedo() { redo_.pop_back(); }

private:
    std::vector<MarkerEdit> undo_, redo_;
};

}  // namespace vx31
