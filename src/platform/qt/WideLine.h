// SPDX-License-Identifier: Apache-2.0
#pragma once
// Wide solid lines with round caps and joins, rasterised directly into a
// 32-bit image: a pixel is set when its centre lies within half the pen
// width of a segment. The set is exactly the union of the segments' capsules,
// computed segment by segment, so a polyline and any other polyline covering
// the same capsules set the same pixels. It is also far cheaper than a
// general stroker, which matters when a whole day of samples is drawn.

#include <cstdint>

#include "platform/DrawingSurface.h"

namespace vx31 {

// `bits` are rows of `stride` 32-bit pixels, `width` x `height` of them.
// Draws from points[0] through every point; a single point is a dot.
void fillRoundPolyline(uint32_t* bits, long stride, int width, int height, const Point* points, long count,
                       double radius, uint32_t color);

// A point between pixel corners: a drawing at a device pixel ratio puts
// its integer points there (x·ratio, y·ratio). Integer coordinates lie on
// pixel corners, as above.
struct PointF {
    double x = 0, y = 0;
};
void fillRoundPolyline(uint32_t* bits, long stride, int width, int height, const PointF* points, long count,
                       double radius, uint32_t color);

}  // namespace vx31
