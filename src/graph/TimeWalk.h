// SPDX-License-Identifier: Apache-2.0
#pragma once
// Walks over the samples of a window that find the time ticks and the
// restarts, shared by the screen graph and the printed page. Times are whole
// seconds of the day computed in unsigned arithmetic (hours pass 24 without
// wrapping); when sample 0 is not an anchor they carry no meaning, but stay
// defined.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/MeasurementRecord.h"
#include "graph/GraphScale.h"

namespace vx31 {

// The first anchor (a sample whose time is not -1) in from .. end - 1, or
// end when there is none. Runs of thousands of samples between anchors are
// passed a block at a time.
int32_t nextAnchor(const MeasurementRecord& r, int32_t from, int32_t end);
// The last anchor before `before`, or -1 when there is none.
int32_t lastAnchorBefore(const MeasurementRecord& r, int32_t before);

// The anchors of the samples from .. end - 1 and the last one before them,
// found in one pass over the times. A drawing looks its markers, traces,
// ticks and restart labels up here: a week's times are some 5 MB, and each
// walk reading them again costs more than the walk itself.
class AnchorList {
public:
    // 0 <= from and end within the samples: the times are read from sample
    // 0 up to end - 1.
    AnchorList(const MeasurementRecord& r, int32_t from, int32_t end);
    // The first anchor in i .. end - 1 (i at least `from`), or end.
    int32_t next(int32_t i) const;
    // The last anchor before `from`, or -1.
    int32_t before() const { return before_; }
    int32_t from() const { return from_; }
    int32_t end() const { return end_; }

private:
    std::vector<int32_t> anchors_;
    int32_t from_ = 0, end_ = 0, before_ = -1;
};

// Calls tick(i, t) for every sample i in start .. end - 1 (end the clamped
// end) whose time t is a multiple of `step` and later than the previous
// tick, so each tick second gets one tick although two samples fall in it.
// `anchors` must start at `start` and reach at least end - 1.
void forEachTimeTick(const MeasurementRecord& r, const AnchorList& anchors, const VisibleRange& range, int step,
                     const std::function<void(int32_t i, uint32_t t)>& tick);
void forEachTimeTick(const MeasurementRecord& r, const VisibleRange& range, int step,
                     const std::function<void(int32_t i, uint32_t t)>& tick);

// Calls restart(i, before, after) for every anchor i with start < i <= last:
// `before` is the time of the sample before it (the end of the previous
// segment), `after` the anchor's own time. `anchors` must start at `start`
// and reach at least `last`.
void forEachRestart(const MeasurementRecord& r, const AnchorList& anchors, int32_t start, int32_t last,
                    const std::function<void(int32_t i, uint32_t before, uint32_t after)>& restart);
void forEachRestart(const MeasurementRecord& r, int32_t start, int32_t last,
                    const std::function<void(int32_t i, uint32_t before, uint32_t after)>& restart);

// Where a restart label goes when no row has room: the row after the
// previous label's (the screen) or after the previous such fallback (the
// page), cycling through the first `fallbackRows` rows.
struct RestartRowPolicy {
    int fallbackRows = 8;
    bool afterPreviousLabel = true;
};

// Row slots of the restart labels: a label goes into the lowest row whose
// previous label lies more than 9T + 22 pixels to its left; when no row has
// room, the policy decides.
class RestartRows {
public:
    explicit RestartRows(int textUnit, RestartRowPolicy policy = {});
    int place(int x);

private:
    std::array<int, 8> slot_;
    int distance_;
    RestartRowPolicy policy_;
    int row_ = 0;  // the row the next fallback follows
};

// "hh:mm:ss→hh:mm:ss".
std::u16string formatRestart(uint32_t before, uint32_t after);

}  // namespace vx31
