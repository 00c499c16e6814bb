// SPDX-License-Identifier: Apache-2.0
#pragma once
// The progress of a command working through a folder, on standard error:
// a bar redrawn in place when standard error is a terminal, else one line
// per 100 files (a log stays short and a pipe is not flooded).

#include <cstddef>

namespace vx31::tool {

class FolderProgress {
public:
    FolderProgress();
    // `done` of `total` files; returns true (the tool is never cancelled
    // here; Ctrl+C ends it).
    bool operator()(size_t done, size_t total);
    // Ends the bar's line.
    void finish();

private:
    bool terminal_ = false;
    size_t shown_ = static_cast<size_t>(-1);
    bool drawn_ = false;
};

}  // namespace vx31::tool
