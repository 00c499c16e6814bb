// SPDX-License-Identifier: Apache-2.0
#include "graph/Navigation.h"

#include <algorithm>
#include <cstdlib>

#include "graph/GraphScale.h"

namespace vx31 {

namespace {

// Turns pointer and modifier-key events into changes of the time window, the vertical offset and
// the channel switches. The event handlers keep the drag in DragState and apply part of it
// themselves; DragApplication::update applies more of it before each drawing. Both measure the
// drag from its anchor, which is brought forward once a share is applied. The handlers clamp a pan
// by the header's duration, the update by the number of samples.
int32_t clampTo(int64_t v, int64_t m) {
    if (v < 0) return 0;
    return static_cast<int32_t>(std::min(v, m));
}

bool measurementPresent(const NavigationContext& c) { return c.record.durationHalfSeconds > 0; }

// Pixels to samples, truncated toward zero.
int32_t toSamples(int64_t pixels, float pps) { return static_cast<int32_t>(static_cast<float>(pixels) / pps); }

void moveWindow(const NavigationContext& c, int32_t s) { panWindowTo(c.view, s, c.record.durationHalfSeconds); }

int64_t verticalLimit(const NavigationContext& c) {
    return static_cast<int64_t>(c.zoom.steps) * dragHeight(c.geometry);
}

}  // namespace

int dragHeight(const GraphGeometry& g) { return g.graphHeight - g.legendUnit - 41; }

void panWindowTo(GraphView& v, int32_t s, int32_t durationHalfSeconds) {
    const int32_t span = v.windowEnd - v.windowStart;
    if (s < 0) {
        s = 0;
    } else {
        // With a duration of 1000 and a span of 200, a start of 900 becomes 799 and the window
        // ends at 999.
        s = std::min(s, durationHalfSeconds - span - 1);
        if (s < 0) s = 0;
    }
    v.windowStart = s;
    // A window longer than the duration starts at 0 and is cut here, so it loses length.
    v.windowEnd = std::min(s + span, durationHalfSeconds);
}

void panWindowInSamples(GraphView& v, int32_t s, int32_t sampleCount, int samplesPerWidth) {
    const int32_t span = v.windowEnd - v.windowStart;
    s = std::max(s, 0);
    // A span as long as the recording or longer makes the difference negative; the start is then
    // 0.
    if (s > sampleCount - span - 1) s = std::max(sampleCount - span - 1, 0);
    v.windowEnd = span >= samplesPerWidth ? s + span : s + samplesPerWidth;
    v.windowStart = s;
}

bool insidePlot(const GraphGeometry& g, int x, int y) {
    return x >= 10 && x < g.plotWidth + 10 && y >= g.plotTop && y < g.graphHeight - 10;
}

bool navigationPress(const NavigationContext& c, int x, int y) {
    DragState& d = c.drag;
    const GraphGeometry& g = c.geometry;
    // A press during a drag keeps the anchor already set, so the distance not yet applied is not
    // lost.
    if (!d.dragActive && measurementPresent(c) && insidePlot(g, x, y)) {
        d.anchorX = d.pointerX = d.lastMoveX = x;
        d.anchorY = d.pointerY = d.lastMoveY = y;
        d.dragActive = 1;
        d.verticalArmed = 0;
    }
    bool flipped = false;
    if (measurementPresent(c)) {
        // The order must match c.legend: entry 1 flips showDxHb. The legend is tested apart from
        // the drag, so one press can do both.
        int32_t* switches[4] = {&c.view.showOxHb, &c.view.showDxHb, &c.view.showToHb, &c.view.showRso2};
        for (int j = 0; j < 4; ++j) {
            if (c.legend[static_cast<size_t>(j)].contains(x, y)) {
                *switches[j] = *switches[j] ? 0 : 1;
                flipped = true;
            }
        }
    }
    // Starting a drag changes nothing visible yet, so it asks for no redraw by itself.
    return flipped;
}

bool navigationMove(const NavigationContext& c, int x, int y) {
    DragState& d = c.drag;
    GraphView& v = c.view;
    const GraphGeometry& g = c.geometry;
    if (!d.dragActive) return false;
    const float pps = pixelsPerSample(g);
    const int64_t limit = verticalLimit(c);

    // Taller than insidePlot: once started, a drag goes on above the plot's top and down to the
    // graph's bottom edge.
    if (x >= 10 && x < g.plotWidth + 10 && y >= 0 && y < g.graphHeight) {
        d.pointerX = x;
        d.pointerY = y;
        // Measured from the previous move, not the anchor, so a change of direction shows at once.
        // Over 2 pixels across, 20 down is still horizontal and 21 is vertical.
        const int adx = std::abs(d.lastMoveX - x), ady = std::abs(d.lastMoveY - y);
        if (ady <= kDominance * adx && adx > 0 && d.verticalArmed == 1) {
            // A horizontal move takes the pending vertical step.
            v.verticalOffset = clampTo(static_cast<int64_t>(v.verticalOffset) + y - d.anchorY, limit);
            d.verticalArmed = 0;
            d.anchorX = d.lastMoveX;
            d.anchorY = d.lastMoveY;
        }
        if (ady > kDominance * adx && d.verticalArmed == 0) {
            // Turning vertical first applies the pan still pending. Dragging left moves to later
            // samples: from 300 to 200 at 0.5 pixels a sample adds 200.
            if (d.stretchMode != 1) moveWindow(c, v.windowStart + toSamples(d.anchorX - x, pps));
            d.verticalArmed = 1;
            d.anchorX = d.lastMoveX;
            d.anchorY = d.lastMoveY;
        }
        d.lastMoveX = x;
        d.lastMoveY = y;
        // True even when nothing was applied above, because the redraw is what runs
        // DragApplication::update.
        return true;
    }

    // The pointer left the plot: finish the drag from the last position inside.
    if (d.stretchMode == 1) {
        // Dragging left moves the end later and leaves the start, so the window grows.
        const int32_t e = v.windowEnd + toSamples(d.anchorX - d.pointerX, pps);
        const int32_t shortest = v.windowStart + g.samplesPerWidth;
        v.windowEnd = e < shortest ? shortest : std::min(e, c.record.durationHalfSeconds);
        d.stretchMode = 0;
    } else if (d.verticalMode == 1) {
        v.verticalOffset = clampTo(static_cast<int64_t>(v.verticalOffset) + d.pointerY - d.anchorY, limit);
        d.verticalMode = 0;
    } else {
        const int adx = std::abs(d.anchorX - d.pointerX), ady = std::abs(d.pointerY - d.anchorY);
        if (ady > kDominance * adx) {
            v.verticalOffset = clampTo(static_cast<int64_t>(v.verticalOffset) + d.pointerY - d.anchorY, limit);
        } else if (adx > 0) {
            moveWindow(c, v.windowStart + toSamples(d.anchorX - d.pointerX, pps));
        }
    }
    d.anchorX = d.pointerX;
    d.anchorY = d.pointerY;
    // Coming back into the plot does not resume the drag; that takes a new press.
    d.dragActive = 0;
    return true;
}

bool navigationRelease(const NavigationContext& c) {
    DragState& d = c.drag;
    GraphView& v = c.view;
    if (!d.dragActive) return false;
    const int64_t limit = verticalLimit(c);
    if (d.stretchMode == 1) {
        // The redraws have been applying the stretch, so only the mode ends here.
        d.stretchMode = 0;
    } else if (d.verticalMode == 1) {
        v.verticalOffset = clampTo(static_cast<int64_t>(v.verticalOffset) + (d.pointerY - d.anchorY) / 2, limit);
        d.verticalMode = 0;
    } else if (kDominance * std::abs(d.anchorX - d.pointerX) < std::abs(d.pointerY - d.anchorY)) {
        v.verticalOffset = clampTo(static_cast<int64_t>(v.verticalOffset) + d.pointerY - d.anchorY, limit);
    }
    // A horizontal pan has no branch above: the redraws applied it, and what is still pending is
    // dropped here.
    d.anchorX = d.pointerX;
    d.anchorY = d.pointerY;
    d.dragActive = 0;
    return true;
}

void navigationKeyDown(const NavigationContext& c, ModifierKey key) {
    if (!measurementPresent(c)) return;
    DragState& d = c.drag;
    // The two modes exclude each other and the first one set wins: Shift pressed while Ctrl holds
    // verticalMode does nothing.
    if (key == ModifierKey::Shift && d.verticalMode != 1) d.stretchMode = 1;
    if (key == ModifierKey::Ctrl && d.stretchMode != 1) d.verticalMode = 1;
}

void navigationKeyUp(const NavigationContext& c) {
    DragState& d = c.drag;
    if (d.verticalMode == 1 && d.stretchMode == 0) {
        const int64_t e2 = 2LL * dragHeight(c.geometry);
        const int64_t v = static_cast<int64_t>(c.view.verticalOffset) + d.pointerY - d.anchorY;
        c.view.verticalOffset = static_cast<int32_t>(std::clamp(v, -e2, e2));
    }
    // Brings the anchor to the pointer so that a drag still going on measures afresh in the mode
    // that follows.
    d.anchorY = d.pointerY;
    d.anchorX = d.pointerX;
    // The released key is not passed in, so each call ends both modes.
    d.stretchMode = 0;
    d.verticalMode = 0;
}

ViewUpdate DragApplication::update(GraphView& view, const GraphGeometry& g, const ZoomLevel& zoom, float pps,
                                   int32_t n) {
    DragState& d = drag_;
    ViewUpdate u;
    // Based on plotHeight, so 10 pixels a step tighter than verticalLimit: 600 against 620 for a
    // plot height of 300 and 2 steps.
    const int64_t maximum = static_cast<int64_t>(g.plotHeight) * zoom.steps;
    const int dx = d.pointerX - d.anchorX, dy = d.pointerY - d.anchorY;

    // Vertical, always evaluated.
    if (!d.dragActive) {
        u.offset = settleVerticalOffset(view.verticalOffset, g.plotHeight, zoom.steps);
    } else if (d.verticalMode == 1 ||
               (std::abs(dy) > kDominance * std::abs(static_cast<int>(static_cast<float>(dx) * pps)) && dy != 0)) {
        view.verticalOffset = clampTo(static_cast<int64_t>(view.verticalOffset) + dy, maximum);
        u.offset = view.verticalOffset;
        d.anchorY = d.pointerY;
    } else {
        // Clamped for this drawing only: the view's offset and anchorY stay, so the vertical
        // distance remains pending.
        u.offset = clampTo(view.verticalOffset, maximum);
    }

    // Horizontal, only with samples and a drag that is not vertical-only.
    if (n > 0 && d.dragActive && d.verticalMode != 1) {
        if (d.stretchMode == 1) {
            int32_t e = static_cast<int32_t>(static_cast<float>(d.anchorX - d.pointerX) / pps +
                                             static_cast<float>(view.windowEnd));
            e = std::max(e, view.windowStart + g.samplesPerWidth);
            int32_t s = view.windowStart;
            // With 1000 samples, a window from 500 stretched to 1200 becomes 299 to 999, still 700
            // long.
            if (e > n - 1) {
                // Keep the span: push the start back instead of the end out.
                s = n - 1 - (e - view.windowStart);
                e = n - 1;
            }
            // A stretch longer than the recording would start below 0; it then covers 0 to n - 1.
            s = std::max(s, 0);
            view.windowStart = s;
            view.windowEnd = e;
            d.anchorX = d.pointerX;
        } else {
            const int32_t step = toSamples(dx, pps);
            // A step that truncates to 0 leaves anchorX alone, so a slow drag adds up: at 4 pixels
            // a sample, 3 pixels wait and the fourth moves the window.
            if (kDominance * std::abs(step) >= std::abs(dy) && step != 0) {
                const auto s = static_cast<int32_t>(static_cast<float>(d.anchorX - d.pointerX) / pps +
                                                    static_cast<float>(view.windowStart));
                panWindowInSamples(view, s, n, g.samplesPerWidth);
                d.anchorX = d.pointerX;
            }
        }
    }
    // Read after the pan or stretch, so this drawing already shows the moved window.
    u.start = view.windowStart;
    u.end = view.windowEnd;
    return u;
}

}  // namespace vx31
