#include "platform/InterruptedWrites.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace vx31 {

namespace {

// A slot is free, being filled or emptied (the handler skips it), or
// holding a path the handler may read.
enum SlotState : int { kFree = 0, kBusy = 1, kRemove = 2, kOutput = 3 };

constexpr int kSlots = 32;

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

Slot g_slots[kSlots];
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<uint32_t>::is_always_lock_free);

// The critical sections and the end of the program share one word: the
// number of threads inside a section, a signal held until they leave, and
// whether the program is ending.
constexpr uint32_t kCountMask = 0xFFFF;
constexpr uint32_t kHeld = 1u << 16;
constexpr uint32_t kEnding = 1u << 17;
std::atomic<uint32_t> g_word{0};
std::atomic<int> g_heldSignal{0};
const char* g_program = "";

int takeSlot(const std::string& path, int kind) {
    if (path.size() >= PATH_MAX) return -1;
    for (int k = 0; k < kSlots; ++k) {
        int expected = kFree;
        if (!g_slots[k].state.compare_exchange_strong(expected, kBusy)) continue;
        memcpy(g_slots[k].path, path.c_str(), path.size() + 1);
        g_slots[k].state.store(kind, std::memory_order_release);
        return k;
    }
    return -1;
}

void freeSlot(int& slot) {
    if (slot < 0) return;
    g_slots[slot].state.store(kFree, std::memory_order_release);
    slot = -1;
}

void say(const char* text) {
    size_t n = strlen(text);
    while (n > 0) {
        const ssize_t w = ::write(STDERR_FILENO, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

// Removes the noted files, names the outputs not written, and ends the
// program by `sig` with its default action. Runs once, in the handler or at
// the end of a critical section.
[[noreturn]] void endBySignal(int sig) {
    for (Slot& s : g_slots)
        if (s.state.load(std::memory_order_acquire) == kRemove) ::unlink(s.path);
    bool named = false;
    for (int k = 0; k < kSlots; ++k) {
        if (g_slots[k].state.load(std::memory_order_acquire) != kOutput) continue;
        // An output noted by both the command and the writer is named once.
        bool seen = false;
        for (int j = 0; j < k && !seen; ++j)
            seen = g_slots[j].state.load(std::memory_order_acquire) == kOutput &&
                   strcmp(g_slots[j].path, g_slots[k].path) == 0;
        if (seen) continue;
        say(g_program);
        say(": ");
        say(g_slots[k].path);
        say(": not written (interrupted by ");
        say(signalName(sig));
        say(")\n");
        named = true;
    }
    if (!named) {
        say(g_program);
        say(": interrupted by ");
        say(signalName(sig));
        say("\n");
    }
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    // Not reached for the three signals; a safe end all the same.
    _exit(128 + sig);
}

void onSignal(int sig) {
    for (;;) {
        uint32_t w = g_word.load();
        if (w & kEnding) return;  // another thread is ending the program
        if (w & kCountMask) {
            // A writer is in a step that must not be cut: it acts on the
            // signal when it leaves.
            g_heldSignal.store(sig);
            if (g_word.compare_exchange_weak(w, w | kHeld)) return;
            continue;
        }
        if (g_word.compare_exchange_weak(w, kEnding)) endBySignal(sig);
    }
}

}  // namespace

void installInterruptCleanup(const char* program) {
    g_program = program;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        // The other two wait while one is handled.
        sigaddset(&sa.sa_mask, SIGINT);
        sigaddset(&sa.sa_mask, SIGTERM);
        sigaddset(&sa.sa_mask, SIGHUP);
        sa.sa_flags = SA_RESTART;
        ::sigaction(sig, &sa, nullptr);
    }
}

RemoveOnInterrupt::RemoveOnInterrupt(const std::string& path) : slot_(takeSlot(path, kRemove)) {}
RemoveOnInterrupt::~RemoveOnInterrupt() { release(); }
void RemoveOnInterrupt::release() { freeSlot(slot_); }

PendingOutput::PendingOutput(const std::string& path) : slot_(takeSlot(path, kOutput)) {}
PendingOutput::~PendingOutput() { release(); }
void PendingOutput::release() { freeSlot(slot_); }

InterruptHold::InterruptHold() {
    for (;;) {
        uint32_t w = g_word.load();
        if (w & kEnding) {
            // The program is ending on another thread: this one must not
            // start a step it cannot finish.
            for (;;) ::pause();
        }
        if (g_word.compare_exchange_weak(w, w + 1)) return;
    }
}

InterruptHold::~InterruptHold() {
    uint32_t w = g_word.fetch_sub(1) - 1;
    while ((w & kCountMask) == 0 && (w & kHeld)) {
        if (g_word.compare_exchange_weak(w, kEnding)) endBySignal(g_heldSignal.load());
    }
}

}  // namespace vx31
