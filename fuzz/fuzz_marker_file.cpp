// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: the markers' events file read from any bytes, and the
// list read saved and read again.

#include <cstdio>
#include <cstdlib>

#include "MarkerInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* broken = vx31::fuzz::runMarkerFileInput(data, size)) {
        std::fprintf(stderr, "invariant violated: %s\n", broken);
        std::abort();
    }
    return 0;
}
