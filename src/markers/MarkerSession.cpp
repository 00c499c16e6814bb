#include "markers/MarkerSession.h"

namespace vx31 {

std::optional<std::vector<uint8_t>> MarkerSession::onDisk(FileSystem& files) const {
    const std::u16string file = markerFilePath(path_);
    if (!files.fileExists(file)) return std::nullopt;
    return files.readFile(file, kMaxMarkerFileBytes);
}

MarkerLoad MarkerSession::open(FileSystem& files, std::u16string path, int64_t startHalfSeconds) {
    MarkerLoad load = loadMarkers(files, path);
    path_ = std::move(path);
    start_ = startHalfSeconds;
    unreadFile_ = !load.ok();
    known_ = onDisk(files);
    history_.reset(load.markers);
    return load;
}

void MarkerSession::close() {
    path_.clear();
    start_ = 0;
    unreadFile_ = false;
    known_.reset();
    history_.reset({});
}

bool MarkerSession::mayWrite(FileSystem& files, const Consent& mayOverwrite) {
    if (!editable()) return false;
    std::optional<Overwrite> loses;
    if (unreadFile_) {
        loses = Overwrite::UnreadFile;
    } else if (onDisk(files) != known_) {
        loses = Overwrite::ChangedElsewhere;
    }
    return !loses || (mayOverwrite && mayOverwrite(*loses));
}

MarkerSession::Outcome MarkerSession::save(FileSystem& files, const std::function<void()>& takeBack) {
    Outcome out;
    out.saved = saveMarkers(files, path_, history_.markers(), start_);
    if (!out.saved.ok()) {
        takeBack();
        return out;
    }
    unreadFile_ = false;
    known_ = onDisk(files);
    out.changed = true;
    return out;
}

MarkerSession::Outcome MarkerSession::change(FileSystem& files, const std::function<void(MarkerHistory&)>& edit,
                                             const Consent& mayOverwrite) {
    if (!mayWrite(files, mayOverwrite)) return {};
    edit(history_);
    return save(files, [this] { history_.dropLastChange(); });
}

MarkerSession::Outcome MarkerSession::undo(FileSystem& files, const Consent& mayOverwrite) {
    if (!history_.canUndo() || !mayWrite(files, mayOverwrite)) return {};
    history_.undo();
    return save(files, [this] { history_.redo(); });
}

MarkerSession::Outcome MarkerSession::redo(FileSystem& files, const Consent& mayOverwrite) {
    if (!history_.canRedo() || !mayWrite(files, mayOverwrite)) return {};
    history_.redo();
    return save(files, [this] { history_.undo(); });
}

}  // namespace vx31
