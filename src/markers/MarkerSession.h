#pragma once
// The markers of the measurement the viewer shows, edited and saved as they
// change: there is no save step to forget. Each change is written at once
// (saveMarkers); a change that cannot be written is taken back, so that the
// screen never shows markers the file does not hold. A markers' file that
// exists but could not be read, or that was changed elsewhere since, is
// replaced only once the user has agreed.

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
    const std::vector<Marker>& markers() const { return history_.markers(); }
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }

    // Why a save would lose what the markers' file holds: it exists but was
    // not read (malformed, unreadable), or it was changed since it was read
    // or saved here (by the tool, another viewer). The caller asks first.
    enum class Overwrite { UnreadFile, ChangedElsewhere };

    // One change of the markers, then the save. `mayOverwrite` answers
    // whether the file may be replaced when a save would lose what it holds
    // (asked only then); no: nothing changes. A failed save takes the
    // change back.
    struct Outcome {
        bool changed = false;   // the markers changed and are saved
        FileWriteResult saved;  // the save's result (ok when none was tried)
    };
    using Consent = std::function<bool(Overwrite)>;
    Outcome change(FileSystem& files, const std::function<void(MarkerHistory&)>& edit, const Consent& mayOverwrite);
    Outcome undo(FileSystem& files, const Consent& mayOverwrite);
    Outcome redo(FileSystem& files, const Consent& mayOverwrite);

private:
    // Saves the current list; on failure `takeBack` restores the one before.
    Outcome save(FileSystem& files, const std::function<void()>& takeBack);
    // Whether the change may go ahead: no question, or a yes to it.
    bool mayWrite(FileSystem& files, const Consent& mayOverwrite);
    // The file's bytes now (nullopt: there is none, or it cannot be read).
    std::optional<std::vector<uint8_t>> onDisk(FileSystem& files) const;

    std::u16string path_;
    int64_t start_ = 0;
    bool unreadFile_ = false;
    // What the file held when it was last read or written here.
    std::optional<std::vector<uint8_t>> known_;
    MarkerHistory history_;
};

}  // namespace vx31
