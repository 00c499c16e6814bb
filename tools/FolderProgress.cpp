// SPDX-License-Identifier: Apache-2.0
#include "FolderProgress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace vx31::tool {

// Shows progress on standard error, as a bar redrawn in place on a terminal or else a line per
// hundred files; finish ends the bar's line.
FolderProgress::FolderProgress() : terminal_(isatty(STDERR_FILENO) == 1) {}

bool FolderProgress::operator()(size_t done, size_t total) {
    if (done == shown_) return true;
    if (terminal_) {
        constexpr size_t kWidth = 30;
        // A total of 0 shows a full bar instead of dividing by zero.
        const size_t filled = total ? done * kWidth / total : kWidth;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu files", std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, '-').c_str(), done, total);
        std::fflush(stderr);
        drawn_ = true;
    } else {
        // Starts after the last hundred reported: going from 150 to 320 prints 200 and 300.
        for (size_t k = (shown_ == static_cast<size_t>(-1) ? 0 : shown_) / 100 + 1; k * 100 <= done; ++k)
            std::fprintf(stderr, "nirs-vx31-tool: %zu/%zu files\n", k * 100, total);
    }
    shown_ = done;
    return true;
}

void FolderProgress::finish() {
    if (drawn_) std::fputc('\n', stderr);
    drawn_ = false;
}

}  // namespace vx31::tool
