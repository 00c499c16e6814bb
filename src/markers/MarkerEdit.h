// SPDX-License-Identifier: Apache-2.0
#pragma once
// One change of a measurement's markers as a value: a marker added, one
// replaced by another, or one deleted. A change is applied to whatever the
// markers' file holds at the moment it is saved, not to the list the user
// saw, so that markers another program (the tool, another viewer) wrote
// meanwhile stay; undo applies the inverse change the same way.

#include <cstddef>
#include <optional>
#include <vector>

#include "markers/Marker.h"

namespace vx31 {

struct MarkerEdit {
    std::optional<Marker> before;  // the marker changed or deleted (found by its value); none: an addition
    std::optional<Marker> after;   // the marker added or its new value; none: a deletion

    bool operator==(const MarkerEdit&) const = default;
};

// The change that takes `edit` back.
MarkerEdit inverseOf(const MarkerEdit& edit);

struct AppliedEdit {
    // `before` is no longer among the markers: another program deleted or
    // changed it. Nothing was changed.
    bool gone = false;
    std::optional<size_t> index;  // where `after` is now (the saved order)
};

// Applies `edit` to `markers`, kept in the saved order (sortMarkers): the
// first marker equal to `before` is replaced or removed; `after` goes after
// every marker with the same or an earlier onset, as a save and the next
// load put it.
AppliedEdit applyMarkerEdit(std::vector<Marker>& markers, const MarkerEdit& edit);

}  // namespace vx31
