// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the markers' fuzz targets do with one input, shared with the test
// suite's replay of the stored corpus and past failures. Each returns
// nullptr when all is well, otherwise the invariant that broke.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "markers/MarkerFile.h"
#include "markers/MarkerMerge.h"
#include "markers/MarkerStore.h"

namespace vx31::fuzz {

// A read list is either markers or one problem, and what the viewer saves
// from it reads back as the same markers: a list that could be read once
// and then not after a save would be lost at the next start.
inline const char* runMarkerFileInput(const uint8_t* data, size_t size) {
    const ParsedMarkers parsed = parseMarkerFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.problem) {
        if (!parsed.markers.empty()) return "markers beside a problem";
        if (parsed.problem->line < 1) return "a problem without its line";
        if (parsed.problem->message.empty()) return "a problem without words";
        return nullptr;
    }
    for (const Marker& m : parsed.markers) {
        if (m.label.empty()) return "a marker without a label";
        if (m.onsetHalfSeconds < 0 || m.durationHalfSeconds < 0) return "a negative onset or duration";
    }
    const ParsedMarkers again = parseMarkerFile(formatMarkerFile(parsed.markers, 0));
    if (again.problem) return "a saved list does not read back";
    if (again.markers != parsed.markers) return "a saved list reads back as other markers";
    return nullptr;
}

// Two events files separated by a form feed: the measurement's list and an
// imported one. The merge keeps every marker it had, adds each new one once,
// sorts as the store does, and adds nothing when the same import comes again.
inline const char* runMarkerMergeInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find('\f');
    if (cut == std::string_view::npos) return nullptr;
    const ParsedMarkers existing = parseMarkerFile(text.substr(0, cut));
    const ParsedMarkers incoming = parseMarkerFile(text.substr(cut + 1));
    if (existing.problem || incoming.problem) return nullptr;
    const MarkerMerge merge = mergeMarkers(existing.markers, incoming.markers);
    if (merge.added < 0 || merge.duplicates < 0) return "a negative count";
    if (static_cast<size_t>(merge.added) + static_cast<size_t>(merge.duplicates) > incoming.markers.size())
        return "more added and left out than came in";
    if (merge.markers.size() != existing.markers.size() + static_cast<size_t>(merge.added))
        return "the list is not the old one with the added ones";
    for (const Marker& m : existing.markers)
        if (std::count(merge.markers.begin(), merge.markers.end(), m) <
            std::count(existing.markers.begin(), existing.markers.end(), m))
            return "a marker of the list was lost";
    auto sorted = merge.markers;
    sortMarkers(sorted);
    if (sorted != merge.markers) return "the merged list is not sorted as saved";
    const MarkerMerge again = mergeMarkers(merge.markers, incoming.markers);
    if (merge.added + merge.duplicates == static_cast<int>(incoming.markers.size()) && again.added != 0)
        return "the same import added markers twice";
    return nullptr;
}

}  // namespace vx31::fuzz
