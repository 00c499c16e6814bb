// SPDX-License-Identifier: Apache-2.0
#pragma once
// The console events that end a program on Windows (platform/InterruptedWrites.h
// tells what is cleaned up).

namespace vx31 {

// The exit code of a program ended by a console event, the one the system's
// default handler gives: STATUS_CONTROL_C_EXIT.
constexpr unsigned kInterruptedExitCode = 0xC000013Au;

// What the installed handler does for `event` (CTRL_C_EVENT …): waits for
// the uncut steps to end, removes the noted files, names the outputs not
// written on standard error and ends the program. Tests call it directly,
// as the system would on its handler thread.
[[noreturn]] void endByConsoleEvent(unsigned long event);

}  // namespace vx31
