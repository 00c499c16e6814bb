#include "markers/MarkerEdit.h"

#include <algorithm>

namespace vx31 {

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
        const auto at = std::upper_bound(markers.begin(), markers.end(), edit.after->onsetHalfSeconds,
                                         [](int64_t onset, const Marker& m) { return onset < m.onsetHalfSeconds; });
        out.index = static_cast<size_t>(markers.insert(at, *edit.after) - markers.begin());
    }
    return out;
}

}  // namespace vx31
