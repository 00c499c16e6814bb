// SPDX-License-Identifier: Apache-2.0
#include "markers/MarkerSession.h"

#include "markers/MarkerUpdate.h"

namespace vx31 {

MarkerLoad MarkerSession::open(FileSystem& files, std::u16string path, int64_t startHalfSeconds) {
    MarkerLoad load = loadMarkers(files, path);
    path_ = std::move(path);
    start_ = startHalfSeconds;
    // Copied, not moved, because the caller gets the load result too. Sorting the copy establishes
    // the order that applyMarkerEdit's search relies on.
    markers_ = load.markers;
    sortMarkers(markers_);
    history_.clear();
    return load;
}

void MarkerSession::close() {
    // The empty path is what makes editable() false, so later changes return from apply without
    // touching a file.
    path_.clear();
    start_ = 0;
    markers_.clear();
    history_.clear();
}

MarkerSession::Outcome MarkerSession::apply(FileSystem& files, const MarkerEdit& edit, const Consent& mayOverwrite) {
    Outcome out;
    if (!editable()) return out;
    AppliedEdit applied;
    const MarkerChange change = [&](std::vector<Marker>& markers) {
        // Assigned on each run, so after a second updateMarkers call `applied` describes that
        // attempt and not the first.
        applied = applyMarkerEdit(markers, edit);
        return !applied.gone;
    };
    MarkerUpdate update = updateMarkers(files, path_, start_, change);
    if (update.status == MarkerUpdate::Status::UnreadFile) {
        // A missing callback counts as a refusal. The outcome then has neither `changed` nor
        // `goneElsewhere` set, so undo and redo keep their step.
        if (!mayOverwrite || !mayOverwrite(Overwrite::UnreadFile)) return out;
        update = updateMarkers(files, path_, start_, change, true);
    }
    switch (update.status) {
        case MarkerUpdate::Status::Saved:
            out.changed = true;
            out.index = applied.index;
            break;
        case MarkerUpdate::Status::Unchanged:
            out.goneElsewhere = applied.gone;
            break;
        case MarkerUpdate::Status::UnreadFile:
            return out;
        case MarkerUpdate::Status::NotSaved:
            out.saved = update.saved;
            return out;  // the list on screen stays what the file held before
    }
    // What the file holds now, others' changes included.
    markers_ = std::move(update.markers);
    return out;
}

MarkerSession::Outcome MarkerSession::change(FileSystem& files, const MarkerEdit& edit, const Consent& mayOverwrite) {
    Outcome out = apply(files, edit, mayOverwrite);
    // Only a saved change becomes a step; a refused or failed one leaves the history alone, redo
    // included.
    if (out.changed) history_.done(edit);
    return out;
}

MarkerSession::Outcome MarkerSession::undo(FileSystem& files, const Consent& mayOverwrite) {
    if (!history_.canUndo()) return {};
    // The step is only read here and moves after the save, so an undo that failed to save can be
    // tried again.
    Outcome out = apply(files, history_.nextUndo(), mayOverwrite);
    if (out.changed) history_.undone();
    // A step whose marker is gone cannot be taken back: it is dropped, so
    // the next undo reaches the change before it.
    if (out.goneElsewhere) history_.dropUndo();
    return out;
}

MarkerSession::Outcome MarkerSession::redo(FileSystem& files, const Consent& mayOverwrite) {
    if (!history_.canRedo()) return {};
    Outcome out = apply(files, history_.nextRedo(), mayOverwrite);
    if (out.changed) history_.redone();
    if (out.goneElsewhere) history_.dropRedo();
    return out;
}

}  // namespace vx31
