// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: the CSV measurement reader in all three encodings, then
// the moving average and the export of what it read.

#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* broken = vx31::fuzz::runCsvInput(data, size)) {
        std::fprintf(stderr, "invariant violated: %s\n", broken);
        std::abort();
    }
    return 0;
}
