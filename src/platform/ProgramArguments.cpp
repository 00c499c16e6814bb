// SPDX-License-Identifier: Apache-2.0
#include "platform/ProgramArguments.h"

namespace vx31 {

// Copies argv from index 1, so an argc of 0 or 1 gives an empty list.
std::vector<std::string> programArguments(int argc, char** argv) {
    std::vector<std::string> out;
    for (int k = 1; k < argc; ++k) out.emplace_back(argv[k]);
    return out;
}

void useUtf8Console() {}

}  // namespace vx31
