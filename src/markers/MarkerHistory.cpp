// SPDX-License-Identifier: Apache-2.0
#include "markers/MarkerHistory.h"

namespace vx31 {

void MarkerHistory::clear() {
    undo_.clear();
    redo_.clear();
}

void MarkerHistory::done(MarkerEdit edit) {
    undo_.push_back(std::move(edit));
    redo_.clear();
}

void MarkerHistory::undone() {
    // The edit moves across as it was made, not inverted: nextUndo inverts on demand and nextRedo
    // returns it unchanged. `undo_` must not be empty.
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
}

void MarkerHistory::redone() {
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
}

}  // namespace vx31
