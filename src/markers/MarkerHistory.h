#pragma once
// The markers of the measurement on screen as the user edits them: every
// change (add, edit, delete) is one step that can be undone and redone.
// The list is kept in the saved order (by onset, stable), so that an index
// is the one the tool numbers markers by.

#include <cstddef>
#include <vector>

#include "markers/Marker.h"

namespace vx31 {

class MarkerHistory {
public:
    // A fresh list (a measurement loaded): nothing to undo or redo.
    void reset(std::vector<Marker> markers);

    const std::vector<Marker>& markers() const { return markers_; }

    // Each change returns the index the marker now has (add, replace) and
    // records one step; a change clears what could be redone.
    size_t add(Marker marker);
    size_t replace(size_t index, Marker marker);
    void remove(size_t index);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Back to the list before the last change / forward again. False when
    // there is nothing to undo / redo.
    bool undo();
    bool redo();
    // Forgets the last change altogether (it could not be saved): the list
    // is as before it, and it cannot be redone.
    void dropLastChange();

private:
    void record();
    size_t insertInOrder(Marker marker);

    std::vector<Marker> markers_;
    // Whole lists: a recording has tens, at most a few hundred markers, and
    // a copy per step keeps undo exact whatever the change was.
    std::vector<std::vector<Marker>> undo_, redo_;
};

}  // namespace vx31
