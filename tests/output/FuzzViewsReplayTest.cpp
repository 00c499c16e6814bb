// SPDX-License-Identifier: Apache-2.0
// Replays the drawing fuzz target's corpus and every input that ever made it
// fail, so that an old failure cannot come back unnoticed in an ordinary
// build (without sanitizers it shows as a crash or a hang).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../fuzz/GraphViews.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

TEST(FuzzInputReplay, GraphViews) {
    std::vector<fs::path> files;
    for (const char* set : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(VX31_SOURCE_DIR) / "fuzz" / set / "graph_views";
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty());
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        std::ifstream in(f, std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        fuzz::runGraphViewsInput(bytes.data(), bytes.size());
    }
}

}  // namespace
}  // namespace vx31
