// SPDX-License-Identifier: Apache-2.0
// Replays the fuzzing corpus and every input that ever made a fuzz target
// fail through the same steps as the targets, so that an old failure can
// never come back unnoticed in an ordinary build.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../../fuzz/FuzzTargets.h"
#include "DataTestSupport.h"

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

TEST(FuzzInputReplay, BinaryReader) {
    const auto files = inputsOf("binary_reader");
    EXPECT_FALSE(files.empty());
    for (const auto& f : files) {
        const auto bytes = bytesOf(f);
        const char* broken = fuzz::runBinaryInput(bytes.data(), bytes.size());
        EXPECT_EQ(broken, nullptr) << f << ": " << (broken ? broken : "");
    }
}

TEST(FuzzInputReplay, CsvReader) {
    const auto files = inputsOf("csv_reader");
    EXPECT_FALSE(files.empty());
    for (const auto& f : files) {
        const auto bytes = bytesOf(f);
        const char* broken = fuzz::runCsvInput(bytes.data(), bytes.size());
        EXPECT_EQ(broken, nullptr) << f << ": " << (broken ? broken : "");
    }
}

}  // namespace
}  // namespace vx31
