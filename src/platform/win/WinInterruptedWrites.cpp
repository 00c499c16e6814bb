// SPDX-License-Identifier: Apache-2.0
#include "platform/InterruptedWrites.h"

// The Windows form of the cleanup: a console's Ctrl+C, Ctrl+Break, its close
// box, the user logging off or the system shutting down reach a console
// program through the handler installed with SetConsoleCtrlHandler, which
// the system runs on a thread of its own. That thread waits until no writer
// is inside a step that must not be cut, removes the noted files, names the
// outputs not written and ends the program with the exit code the system's
// default handler gives (STATUS_CONTROL_C_EXIT, 0xC000013A), so a script
// sees an interrupted run as it would without the handler.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/NotedPaths.h"
#include "platform/win/WinInterruptedWrites.h"
#include "platform/win/WinText.h"

namespace vx31 {

namespace {

// UTF-8 bytes of a noted path; a longer one is not noted (and not removed
// by an interrupt), as on POSIX beyond PATH_MAX.
NotedPaths<4096> g_noted;

// The number of threads inside a section, and whether the program is ending.
constexpr uint32_t kCountMask = 0xFFFF;
constexpr uint32_t kEnding = 1u << 17;
std::atomic<uint32_t> g_word{0};
const char* g_program = "";

// Standard error as the console shows it: UTF-16 to a console, the UTF-8
// bytes to a file or a pipe.
void say(const char* text) {
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0, n = 0;
    if (::GetConsoleMode(err, &mode)) {
        const std::wstring wide = wideFromUtf8(text);
        ::WriteConsoleW(err, wide.data(), static_cast<DWORD>(wide.size()), &n, nullptr);
        return;
    }
    ::WriteFile(err, text, static_cast<DWORD>(std::strlen(text)), &n, nullptr);
}

const char* eventName(unsigned long event) {
    switch (event) {
        case CTRL_C_EVENT:
            return "Ctrl+C";
        case CTRL_BREAK_EVENT:
            return "Ctrl+Break";
        case CTRL_CLOSE_EVENT:
            return "the console's closing";
        case CTRL_LOGOFF_EVENT:
            return "the user's logging off";
        case CTRL_SHUTDOWN_EVENT:
            return "the system's shutting down";
        default:
            return "a console event";
    }
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    endByConsoleEvent(event);
    return TRUE;
}

}  // namespace

void endByConsoleEvent(unsigned long event) {
    // Wait for the writers to leave their uncut steps, then keep everyone
    // else out of them.
    for (;;) {
        uint32_t w = g_word.load();
        if (w & kEnding) {
            ::Sleep(INFINITE);  // another event is ending the program
        }
        if ((w & kCountMask) == 0 && g_word.compare_exchange_weak(w, kEnding)) break;
        ::Sleep(1);
    }
    g_noted.forEachToRemove([](const char* path) { ::DeleteFileW(wideFromUtf8(path).c_str()); });
    g_noted.tellInterrupted(g_program, eventName(event), say);
    ::ExitProcess(kInterruptedExitCode);
}

void installInterruptCleanup(const char* program) {
    g_program = program;
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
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
        // The program is ending: this thread must not start a step it
        // cannot finish.
        if (w & kEnding) ::Sleep(INFINITE);
        if (g_word.compare_exchange_weak(w, w + 1)) return;
    }
}

InterruptHold::~InterruptHold() { g_word.fetch_sub(1); }

}  // namespace vx31
