// SPDX-License-Identifier: Apache-2.0
#pragma once
// The files an interrupt must act on, noted where a signal handler (POSIX)
// or the console's control thread (Windows) can read them without a lock or
// an allocation: a fixed table of slots, each free, being filled or emptied
// (skipped by the reader), or holding a path. Both platforms' interrupt
// cleanups keep their files here, so the table's rules are written once.

#include <atomic>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

namespace vx31 {

// What a noted path is: a file to remove, an output to name as not written,
// or an output that is in place (its owner still holds the slot, but an
// interrupt no longer names it).
enum class NotedKind : int { Remove = 2, Output = 3, Placed = 4 };

template <std::size_t PathBytes>
class NotedPaths {
public:
    static_assert(std::atomic<int>::is_always_lock_free);

    // The slot holding `path`, or -1 when the table is full or the path is
    // too long (it is then not acted on by an interrupt).
    int note(const std::string& path, NotedKind kind) {
        if (path.size() >= PathBytes) return -1;
        for (int k = 0; k < kSlots; ++k) {
            int expected = kFree;
            if (!slots_[k].state.compare_exchange_strong(expected, kBusy)) continue;
            std::memcpy(slots_[k].path, path.c_str(), path.size() + 1);
            slots_[k].state.store(static_cast<int>(kind), std::memory_order_release);
            return k;
        }
        return -1;
    }

    // Frees `slot` (nothing for -1) and sets it to -1.
    void release(int& slot) {
        if (slot < 0) return;
        slots_[slot].state.store(kFree, std::memory_order_release);
        slot = -1;
    }

    // Every output noted as `path` is in place: no longer named as not
    // written, whoever noted it (the command holding its slot until it ends,
    // after its last lines, which a blocked standard error can delay). The
    // slots stay their owners' to free.
    void placed(const std::string& path) {
        constexpr int output = static_cast<int>(NotedKind::Output);
        for (Slot& s : slots_) {
            int state = output;
            if (s.state.load(std::memory_order_acquire) == output && path == s.path)
                s.state.compare_exchange_strong(state, static_cast<int>(NotedKind::Placed));
        }
    }

    // Calls `act(path)` for every file to remove. Safe in a signal handler
    // when `act` is.
    template <class Act>
    void forEachToRemove(Act act) const {
        for (const Slot& s : slots_)
            if (s.state.load(std::memory_order_acquire) == static_cast<int>(NotedKind::Remove)) act(s.path);
    }

    // Tells through `say` (which must be safe where the caller runs: a
    // signal handler) what an interruption left: "PROGRAM: PATH: not written
    // (interrupted by CAUSE)" once for every output not written (one noted
    // by both the command and the writer is named once), or "PROGRAM:
    // interrupted by CAUSE" when there is none.
    template <class Say>
    void tellInterrupted(const char* program, const char* cause, Say say) const {
        constexpr int output = static_cast<int>(NotedKind::Output);
        bool named = false;
        for (int k = 0; k < kSlots; ++k) {
            if (slots_[k].state.load(std::memory_order_acquire) != output) continue;
            bool seen = false;
            for (int j = 0; j < k && !seen; ++j)
                seen = slots_[j].state.load(std::memory_order_acquire) == output &&
                       std::strcmp(slots_[j].path, slots_[k].path) == 0;
            if (seen) continue;
            for (const char* part : {program, ": ", static_cast<const char*>(slots_[k].path),
                                     ": not written (interrupted by ", cause, ")\n"})
                say(part);
            named = true;
        }
        if (!named)
            for (const char* part : {program, ": interrupted by ", cause, "\n"}) say(part);
    }

private:
    static constexpr int kFree = 0;
    static constexpr int kBusy = 1;
    static constexpr int kSlots = 32;

    struct Slot {
        std::atomic<int> state{kFree};
        char path[PathBytes];
    };
    Slot slots_[kSlots];
};

}  // namespace vx31
