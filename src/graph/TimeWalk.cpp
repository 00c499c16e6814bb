#include "graph/TimeWalk.h"

#include <algorithm>

namespace vx31 {

namespace {
uint32_t timeAt(const MeasurementRecord& r, int32_t i) {
    return static_cast<uint32_t>(r.sampleTime[static_cast<size_t>(i)]);
}
}  // namespace

void forEachTimeTick(const MeasurementRecord& r, const VisibleRange& range, int step,
                     const std::function<void(int32_t, uint32_t)>& tick) {
    if (range.start < 0 || range.end <= range.start || step <= 0) return;
    int32_t a = 0;
    for (int32_t j = range.start - 1; j >= 0; --j) {
        if (r.sampleTime[static_cast<size_t>(j)] != -1) {
            a = j;
            break;
        }
    }
    uint32_t previous = timeAt(r, a);
    const auto ustep = static_cast<uint32_t>(step);
    const int32_t* times = r.sampleTime.data();
    // The time t of sample i is timeAt(a) + (i - a) / 2 after the latest
    // anchor a. It and its remainder by the step are carried from sample to
    // sample (a whole day is 175,000 of them, and a division each costs more
    // than the rest of the walk), and computed afresh at each anchor.
    if (times[range.start] != -1) a = range.start;
    uint32_t t = timeAt(r, a) + static_cast<uint32_t>(range.start - a) / 2;
    uint32_t remainder = t % ustep;
    for (int32_t i = range.start; i < range.end; ++i) {
        if (i > range.start) {
            if (times[i] != -1) {
                a = i;
                t = timeAt(r, a);
                remainder = t % ustep;
            } else if ((i - a) % 2 == 0) {
                ++t;  // wraps like the sum it stands for
                if (++remainder == ustep || t == 0) remainder = 0;
            }
        }
        if (remainder == 0 && t > previous) {
            previous = t;
            tick(i, t);
        }
    }
}

void forEachRestart(const MeasurementRecord& r, int32_t start, int32_t last,
                    const std::function<void(int32_t, uint32_t, uint32_t)>& restart) {
    if (start < 0 || last < start) return;
    // The time of the sample just before the window.
    int32_t a = 0;
    uint32_t p = timeAt(r, 0);
    for (int32_t j = 0; j < start; ++j) {
        if (r.sampleTime[static_cast<size_t>(j)] != -1) {
            a = j;
            p = timeAt(r, j);
        } else {
            p = timeAt(r, a) + static_cast<uint32_t>(j - a) / 2;
        }
    }
    for (int32_t i = start; i <= last; ++i) {
        if (r.sampleTime[static_cast<size_t>(i)] == -1) {
            p = timeAt(r, a) + static_cast<uint32_t>(i - a) / 2;
            continue;
        }
        if (i != start) restart(i, p, timeAt(r, i));
        p = timeAt(r, i);
        a = i;
    }
}

RestartRows::RestartRows(int textUnit, RestartRowPolicy policy) : distance_(9 * textUnit + 22), policy_(policy) {
    policy_.fallbackRows = std::clamp(policy_.fallbackRows, 1, 8);
    slot_.fill(-12 - 9 * textUnit);
}

int RestartRows::place(int x) {
    for (int r = 0; r < 8; ++r) {
        if (x > slot_[static_cast<size_t>(r)] + distance_) {
            slot_[static_cast<size_t>(r)] = x;
            if (policy_.afterPreviousLabel) row_ = r;
            return r;
        }
    }
    row_ = (row_ + 1) % policy_.fallbackRows;
    slot_[static_cast<size_t>(row_)] = x;
    return row_;
}

std::u16string formatRestart(uint32_t before, uint32_t after) {
    return formatClock(before) + u"→" + formatClock(after);
}

}  // namespace vx31
