// SPDX-License-Identifier: Apache-2.0
// Replays the markers' fuzzing corpus and every input that ever made the
// events-file or merge target fail, through the targets' own checks, so an
// old failure cannot come back unnoticed in an ordinary build.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../../fuzz/MarkerInputs.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* set : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(VX31_SOURCE_DIR) / "fuzz" / set / target;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(FuzzInputReplay, MarkerFileAndMerge) {
    struct Target {
        const char* name;
        const char* (*run)(const uint8_t*, size_t);
    };
    for (const Target& t :
         {Target{"marker_file", fuzz::runMarkerFileInput}, Target{"marker_merge", fuzz::runMarkerMergeInput}}) {
        const auto files = inputsOf(t.name);
        EXPECT_FALSE(files.empty()) << t.name;
        for (const auto& f : files) {
            const auto bytes = bytesOf(f);
            const char* broken = t.run(bytes.data(), bytes.size());
            EXPECT_EQ(broken, nullptr) << f << ": " << (broken ? broken : "");
        }
    }
}

}  // namespace
}  // namespace vx31
