// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a write leaves when the program is stopped in the middle of it
// (Ctrl+C, SIGTERM from a session ending or a service manager, SIGHUP from a
// closed terminal): nothing. The safe writer (platform/NewFile.h) notes every
// temporary file it has made, and the file that takes the final name for the
// moment of the rename, in a fixed table; the handler installed here removes
// those with unlink(), says on standard error which outputs were not
// written, and ends the program by the same signal with its default action,
// so a shell sees 130, 143 or 129 as for any program stopped that way.
//
// Everything the handler touches is async-signal-safe: a table of fixed
// path buffers guarded by atomics, unlink(), write(), signal(), raise(). The
// writer's few steps that must not be cut in two (making a temporary file
// and noting it; putting the file in place and forgetting its temporary)
// run as a critical section: a signal arriving then, on any thread, is held
// until the section ends.

#include <string>

namespace vx31 {

// Installs the handler for SIGINT, SIGTERM and SIGHUP. `program` prefixes
// its messages ("nirs-vx31-tool: out.csv: not written (interrupted)").
// Signals the process ignores (a program started with nohup) stay ignored.
void installInterruptCleanup(const char* program);

// A file the handler removes: a temporary file while it is written, or the
// empty file that holds the final name until the bytes are renamed over it.
// Noting fails (false) only when the table is full or the path too long; the
// file is then simply not removed by a signal.
class RemoveOnInterrupt {
public:
    explicit RemoveOnInterrupt(const std::string& path);
    ~RemoveOnInterrupt();
    RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
    RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;
    // Forgets the file without removing it (it has become the output).
    void release();

private:
    int slot_ = -1;
};

// An output the program is making: named by the handler as not written.
// Commands note theirs before the work that precedes the write; the writer
// notes its target too, and forgets it once the file is in place.
class PendingOutput {
public:
    explicit PendingOutput(const std::string& path);
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;
    void release();

private:
    int slot_ = -1;
};

// The output at `path` is in place: every PendingOutput of that path (the
// writer's and the command's) stops naming it as not written, so that a
// signal during the command's last messages does not call a complete file
// missing. The writer calls it inside the step that puts the file in place.
void outputInPlace(const std::string& path);

// Steps that a signal must not cut in two. Nests; a signal that arrived
// inside is acted on when the outermost section ends. A thread that enters
// while another is already ending the program waits for its end.
class InterruptHold {
public:
    InterruptHold();
    ~InterruptHold();
    InterruptHold(const InterruptHold&) = delete;
    InterruptHold& operator=(const InterruptHold&) = delete;
};

}  // namespace vx31
