// SPDX-License-Identifier: Apache-2.0
#pragma once
// The markers of the measurement the viewer shows, edited and saved as they
// change: there is no save step to forget. Each change (add, edit, delete,
// undo, redo) is applied to what the markers' file holds when it is saved,
// read again under the file's lock (updateMarkers), so that markers the tool
// or another viewer wrote meanwhile are kept; the list on screen is then the
// file's. A change whose marker was deleted elsewhere changes nothing and
// says so. A markers' file that exists but could not be read is replaced
// only once the user has agreed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "markers/MarkerHistory.h"
#include "markers/MarkerStore.h"

namespace vx31 {

class MarkerSession {
public:
    // The measurement of `path` is shown now (its first sample's time of
    // day `startHalfSeconds`): its markers are read. The result tells of a
    // file that could not be read (the caller shows its problem).
    MarkerLoad open(FileSystem& files, std::u16string path, int64_t startHalfSeconds);
    // No measurement (or one whose read failed): no markers, no editing.
    void close();

    // A measurement read from a file is shown: markers can be set.
    bool editable() const { return !path_.empty(); }
    const std::u16string& measurementPath() const { return path_; }
    int64_t startHalfSeconds() const { return start_; }
    // The markers as the file held them when last read or written here.
    const std::vector<Marker>& markers() const { return markers_; }
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }

    // Why a save would lose what the markers' file holds: it exists but
    // cannot be read (malformed, unreadable). The caller asks first.
    enum class Overwrite { UnreadFile };

    struct Outcome {
        bool changed = false;         // the change is saved; markers() is the file's list now
        FileWriteResult saved;        // why it was not (ok when none was tried)
        bool goneElsewhere = false;   // the marker edited or deleted is no longer in the file: nothing changed
        std::optional<size_t> index;  // where the marker added or edited is now
    };
    using Consent = std::function<bool(Overwrite)>;
    // One change of the markers, then the save. `mayOverwrite` answers
    // whether an unreadable file may be replaced (asked only then); no:
    // nothing changes.
    Outcome change(FileSystem& files, const MarkerEdit& edit, const Consent& mayOverwrite);
    // The last change taken back / done again, on top of the file as it is.
    Outcome undo(FileSystem& files, const Consent& mayOverwrite);
    Outcome redo(FileSystem& files, const Consent& mayOverwrite);

private:
    Outcome apply(FileSystem& files, const MarkerEdit& edit, const Consent& mayOverwrite);

    std::u16string path_;
    int64_t start_ = 0;
    std::vector<Marker> markers_;
    MarkerHistory history_;
};

}  // namespace vx31
