#include "markers/MarkerSession.h"

namespace vx31 {

MarkerLoad MarkerSession::open(FileSystem& files, std::u16string path, int64_t startHalfSeconds) {
    MarkerLoad load = loadMarkers(files, path);
    path_ = std::move(path);
    start_ = startHalfSeconds;
    unreadFile_ = !load.ok();
    history_.reset(load.markers);
    return load;
}

void MarkerSession::close() {
    path_.clear();
    start_ = 0;
    unreadFile_ = false;
    history_.reset({});
}

MarkerSession::Outcome MarkerSession::save(FileSystem& files, const std::function<void()>& takeBack) {
    Outcome out;
    out.saved = saveMarkers(files, path_, history_.markers(), start_);
    if (!out.saved.ok()) {
        takeBack();
        return out;
    }
    unreadFile_ = false;
    out.changed = true;
    return out;
}

MarkerSession::Outcome MarkerSession::change(FileSystem& files, const std::function<void(MarkerHistory&)>& edit,
                                             const Consent& mayReplaceUnread) {
    if (!editable()) return {};
    if (unreadFile_ && !(mayReplaceUnread && mayReplaceUnread())) return {};
    edit(history_);
    return save(files, [this] { history_.dropLastChange(); });
}

MarkerSession::Outcome MarkerSession::undo(FileSystem& files, const Consent& mayReplaceUnread) {
    if (!editable() || !history_.canUndo()) return {};
    if (unreadFile_ && !(mayReplaceUnread && mayReplaceUnread())) return {};
    history_.undo();
    return save(files, [this] { history_.redo(); });
}

MarkerSession::Outcome MarkerSession::redo(FileSystem& files, const Consent& mayReplaceUnread) {
    if (!editable() || !history_.canRedo()) return {};
    if (unreadFile_ && !(mayReplaceUnread && mayReplaceUnread())) return {};
    history_.redo();
    return save(files, [this] { history_.undo(); });
}

}  // namespace vx31
