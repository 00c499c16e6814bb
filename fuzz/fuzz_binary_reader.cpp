// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: the binary measurement reader, then the moving average
// and the CSV export of what it read.

#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* broken = vx31::fuzz::runBinaryInput(data, size)) {
        std::fprintf(stderr, "invariant violated: %s\n", broken);
        std::abort();
    }
    return 0;
}
