// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: a fuzzed measurement (binary or CSV) drawn in random
// views through the drawing plan, on the screen and on the page.

#include "GraphViews.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vx31::fuzz::runGraphViewsInput(data, size);
    return 0;
}
