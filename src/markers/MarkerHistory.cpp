#include "markers/MarkerHistory.h"

#include <algorithm>

#include "markers/MarkerStore.h"

namespace vx31 {

void MarkerHistory::reset(std::vector<Marker> markers) {
    sortMarkers(markers);
    markers_ = std::move(markers);
    undo_.clear();
    redo_.clear();
}

void MarkerHistory::record() {
    undo_.push_back(markers_);
    redo_.clear();
}

size_t MarkerHistory::add(Marker marker) {
    record();
    return insertInOrder(std::move(marker));
}

size_t MarkerHistory::insertInOrder(Marker marker) {
    // After every marker with the same or an earlier onset: the stable
    // order a save and the next load give.
    const auto at = std::upper_bound(markers_.begin(), markers_.end(), marker.onsetHalfSeconds,
                                     [](int64_t onset, const Marker& m) { return onset < m.onsetHalfSeconds; });
    const auto placed = markers_.insert(at, std::move(marker));
    return static_cast<size_t>(placed - markers_.begin());
}

size_t MarkerHistory::replace(size_t index, Marker marker) {
    if (index >= markers_.size()) return add(std::move(marker));
    record();
    if (markers_[index].onsetHalfSeconds == marker.onsetHalfSeconds) {
        markers_[index] = std::move(marker);
        return index;
    }
    markers_.erase(markers_.begin() + static_cast<std::ptrdiff_t>(index));
    return insertInOrder(std::move(marker));
}

void MarkerHistory::remove(size_t index) {
    if (index >= markers_.size()) return;
    record();
    markers_.erase(markers_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool MarkerHistory::undo() {
    if (undo_.empty()) return false;
    redo_.push_back(std::move(markers_));
    markers_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool MarkerHistory::redo() {
    if (redo_.empty()) return false;
    undo_.push_back(std::move(markers_));
    markers_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

void MarkerHistory::dropLastChange() {
    if (undo_.empty()) return;
    markers_ = std::move(undo_.back());
    undo_.pop_back();
}

}  // namespace vx31
