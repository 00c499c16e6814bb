// SPDX-License-Identifier: Apache-2.0
#pragma once
// The millisecond clock: milliseconds since an arbitrary start, 32 bits,
// wrapping. Intervals are always unsigned differences, so a comparison keeps
// working across the wrap every 49.7 days.

#include <cstdint>

namespace vx31 {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t milliseconds() = 0;
};

// Milliseconds from `since` to `now`, correct across the 32-bit wrap.
inline uint32_t elapsedMs(uint32_t now, uint32_t since) { return now - since; }

// True when more than `limit` ms have passed since `since`.
inline bool isMoreThan(uint32_t now, uint32_t since, uint32_t limit) { return elapsedMs(now, since) > limit; }

// The operating system's monotonic clock (milliseconds since boot).
class SystemClock final : public Clock {
public:
    uint32_t milliseconds() override;
};

// A clock that tests set by hand.
class ManualClock final : public Clock {
public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}
    uint32_t milliseconds() override { return now_; }
    void set(uint32_t now) { now_ = now; }
    void advance(uint32_t ms) { now_ += ms; }

private:
    uint32_t now_;
};

}  // namespace vx31
