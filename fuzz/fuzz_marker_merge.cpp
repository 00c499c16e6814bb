// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: an imported list of markers joined to a measurement's
// own (two events files separated by a form feed).

#include <cstdio>
#include <cstdlib>

#include "MarkerInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* broken = vx31::fuzz::runMarkerMergeInput(data, size)) {
        std::fprintf(stderr, "invariant violated: %s\n", broken);
        std::abort();
    }
    return 0;
}
