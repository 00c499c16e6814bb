// SPDX-License-Identifier: Apache-2.0
#pragma once
// Running nirs-vx31-tool (or the viewer) in a test as a user runs it from a
// shell, and catching what it says.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/DataTestSupport.h"

namespace vx31::testing {

struct ToolRun {
    int status = -1;  // the exit status; -1 when the program did not exit (a signal)
    std::string out, err;
};

// The bytes of the file at `path`; empty when there is none.
inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `program args` from a shell in `dir`; `prefix` goes before the
// program (variables, a file size limit). Standard output and error are
// caught beside the folder, not in it, so that the folder holds only what
// the program made. A program that hangs is stopped after a minute.
inline ToolRun runTool(const TempDir& dir, const std::string& args, const std::string& prefix = {},
                       const std::string& program = VX31_TOOL_PATH) {
    const std::string out = dir.path() + ".stdout", err = dir.path() + ".stderr";
    const std::string cmd = "cd '" + dir.path() + "' && " + prefix + " QT_QPA_PLATFORM=offscreen timeout 60 '" +
                            program + "' " + args + " >'" + out + "' 2>'" + err + "'";
    ToolRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

}  // namespace vx31::testing
