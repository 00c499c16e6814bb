// SPDX-License-Identifier: Apache-2.0
#include "platform/InterruptedWrites.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "platform/NotedPaths.h"

namespace vx31 {

namespace {

NotedPaths<PATH_MAX> g_noted;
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
    g_noted.forEachToRemove([](const char* path) { ::unlink(path); });
    g_noted.tellInterrupted(g_program, signalName(sig), say);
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

RemoveOnInterrupt::RemoveOnInterrupt(const std::string& path) : slot_(g_noted.note(path, NotedKind::Remove)) {}
RemoveOnInterrupt::~RemoveOnInterrupt() { release(); }
void RemoveOnInterrupt::release() { g_noted.release(slot_); }

PendingOutput::PendingOutput(const std::string& path) : slot_(g_noted.note(path, NotedKind::Output)) {}
PendingOutput::~PendingOutput() { release(); }
void PendingOutput::release() { g_noted.release(slot_); }

void outputInPlace(const std::string& path) { g_noted.placed(path); }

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
