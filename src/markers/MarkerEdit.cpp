// SPDX-License-Identifier: Apache-2.0
#include "markers/MarkerEdit.h"

#include <algorithm>

namespace vx31 {

// Swapping the two sides covers all three kinds of edit: an addition turns into a deletion, a
// deletion into an addition, and a replacement runs backwards.
MarkerEdit inverseOf(const MarkerEdit& edit) { return MarkerEdit{edit.after, edit.before}; }

AppliedEdit applyMarkerEdit(std::vector<Marker>& markers, const MarkerEdit& edit) {
    AppliedEdit out;
    if (edit.before) {
        const auto it = std::find(markers.begin(), markers.end(), *edit.before);
        if (it == markers.end()) {
            out.gone = true;
            return out;
        }
        markers.erase(it);
    }
    if (edit.after) {
        // The search relies on the list being sorted by onset. With onsets 10, 20, 20, 30, a new
        // marker at 20 gets index 3.
        const auto at = std::upper_bound(markers.begin(), markers.end(), edit.after->onsetHalfSeconds,
                                         [](int64_t onset, const Marker& m) { return onset < m.onsetHalfSeconds; });
        const auto placed = markers.insert(at, *edit.after);  // before begin() is read again: it may reallocate
        out.index = static_cast<size_t>(placed - markers.begin());
    }
    return out;
}

}  // namespace vx31
