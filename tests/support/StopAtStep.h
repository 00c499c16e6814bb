// SPDX-License-Identifier: Apache-2.0
#pragma once
// Stops the safe writer at every one of its steps: a child process writes a
// file and sends itself a signal just before the writer's n-th system call
// (open, write, flush, close, link, rename, unlink), for n = 1, 2, ... until
// the write ends before step n. SIGKILL plays a crash or a power cut, SIGTERM
// and SIGINT a user or a session stopping the program.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/InterruptedWrites.h"
#include "platform/NewFile.h"

namespace vx31::testing {

namespace stopdetail {
inline const NewFileCalls* base = nullptr;
inline int stopAt = 0, steps = 0, stopSignal = SIGKILL;
inline void step() {
    if (++steps == stopAt) ::raise(stopSignal);
}
inline int open(const char* p, int f, mode_t m) { return step(), base->open(p, f, m); }
inline ssize_t write(int fd, const void* d, size_t n) { return step(), base->write(fd, d, n); }
inline int fsync(int fd) { return step(), base->fsync(fd); }
inline int close(int fd) { return step(), base->close(fd); }
inline int link(const char* a, const char* b) { return step(), base->link(a, b); }
inline int renameNoReplace(const char* a, const char* b) { return step(), base->renameNoReplace(a, b); }
inline int unlink(const char* p) { return step(), base->unlink(p); }
inline int rename(const char* a, const char* b) { return step(), base->rename(a, b); }
inline const NewFileCalls kCalls{open, write, fsync, close, link, renameNoReplace, unlink, rename};
}  // namespace stopdetail

struct StoppedWrite {
    bool stopped = false;  // the child ended by the signal
    bool wrote = false;    // the child finished and the write succeeded
    std::string err;       // what the child said on standard error
};

// Runs a write in a child stopped by `sig` before step `n`, with
// the interrupt cleanup installed (it cannot catch SIGKILL). Writes go in
// pieces of `piece` bytes so that the file has steps in the middle.
// `write` makes the write with the calls it is given and tells whether it
// succeeded.
template <class Write>
StoppedWrite runStoppedAt(int n, int sig, const NewFileCalls& calls, size_t piece, Write write) {
    const std::string errFile =
        (std::filesystem::temp_directory_path() / ("vx31-stopped-" + std::to_string(::getpid()) + ".stderr")).string();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::FILE* f = std::freopen(errFile.c_str(), "w", stderr)) (void)f;
        installInterruptCleanup("writer");
        static NewFileCalls pieces;
        static size_t pieceSize;
        pieceSize = piece;
        pieces = calls;
        static const NewFileCalls* inner;
        inner = &calls;
        pieces.write = [](int fd, const void* d, size_t size) {
            return inner->write(fd, d, std::min(size, pieceSize));
        };
        stopdetail::base = &pieces;
        stopdetail::stopAt = n;
        stopdetail::stopSignal = sig;
        const bool ok = write(stopdetail::kCalls);
        std::fflush(nullptr);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    StoppedWrite out;
    out.stopped = WIFSIGNALED(status) && WTERMSIG(status) == sig;
    out.wrote = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(errFile);
    out.err.assign(std::istreambuf_iterator<char>(in), {});
    std::error_code ec;
    std::filesystem::remove(errFile, ec);
    return out;
}

inline StoppedWrite writeStoppedAt(const std::string& path, const std::vector<uint8_t>& bytes, int n, int sig,
                                   const NewFileCalls& calls = posixNewFileCalls(), size_t piece = 1 << 16) {
    return runStoppedAt(n, sig, calls, piece,
                        [&](const NewFileCalls& c) { return createNewFile(path, bytes.data(), bytes.size(), c).ok(); });
}

// The same for a file replaced on purpose, keeping `backup`.
inline StoppedWrite replaceStoppedAt(const std::string& path, const std::vector<uint8_t>& bytes,
                                     const std::string& backup, int n, int sig,
                                     const NewFileCalls& calls = posixNewFileCalls(), size_t piece = 1 << 16) {
    return runStoppedAt(n, sig, calls, piece, [&](const NewFileCalls& c) {
        return replaceFile(path, bytes.data(), bytes.size(), backup, c).ok();
    });
}

}  // namespace vx31::testing
