// SPDX-License-Identifier: Apache-2.0
// The tool stopped by SIGTERM while it writes, as a user or a session
// manager stops it, on the local disk and on a FAT stick mounted through
// FUSE: it ends with 143, says which file was not written, and leaves no
// hidden temporary file and nothing at the output's name. (Before, every
// export left ".vx31-*.part" files of up to the output's size.) And a
// day-long CSV export fits a FAT medium with little more room than the file.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>

#include "data/DataTestSupport.h"
#include "data/MeasurementRecord.h"
#include "platform/NewFile.h"
#include "platform/PosixFileSystem.h"
#include "support/BackwardsCsv.h"
#include "support/FuseImage.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;
using testing::FuseImage;
using testing::FuseKind;
using testing::runTool;
using testing::TempDir;

struct Export {
    const char* name;
    const char* args;  // OUT stands for the output
    const char* out;
};
const Export kExports[] = {
    {"csv", "csv in.VMR OUT", "o.csv"},
    {"edf", "edf in.VMR OUT", "o.edf"},
    {"print", "print in.VMR OUT --dpi 100", "o.pdf"},
    {"render", "render in.VMR OUT", "o.png"},
};

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ToolInterrupt : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(runTool(dir, "synth in.VMR --hours 0.5 --seed 4").status, 0); }
    // Every export stopped by SIGTERM as it writes its file into `outDir`.
    void stopEveryExport(const std::string& outDir) {
        for (const Export& e : kExports) {
            SCOPED_TRACE(e.name);
            const std::string out = outDir + "/" + e.out;
            const auto r = runTool(dir, std::regex_replace(e.args, std::regex("OUT"), "'" + out + "'"),
                                   "LD_PRELOAD='" VX31_SHIM_PATH "' VX31_TERM_AFTER=1");
            EXPECT_TRUE(r.status == 128 + SIGTERM || r.status == -1) << r.status << " " << r.err;
            EXPECT_NE(r.err.find(out + ": not written (interrupted by SIGTERM)"), std::string::npos) << r.err;
            for (const auto& n : namesIn(outDir)) EXPECT_FALSE(isNewFileTemporaryName(n)) << n;
            EXPECT_FALSE(fs::exists(out));
        }
    }
    TempDir dir;
};

TEST_F(ToolInterrupt, StoppedWhileWritingLeavesNothingOnTheLocalDisk) {
    fs::create_directory(dir.file("out"));
    stopEveryExport(dir.file("out"));
    EXPECT_TRUE(namesIn(dir.file("out")).empty());
}

TEST_F(ToolInterrupt, StoppedWhileWritingLeavesNothingOnFat) {
    FuseImage fat(FuseKind::Fat, 16);
    if (!fat.mounted()) GTEST_SKIP() << "no FUSE medium: " << fat.skipReason();
    stopEveryExport(fat.path());
    EXPECT_TRUE(namesIn(fat.path()).empty());
}

// An EDF+ export in two files (the clock goes back at sample 4) stopped
// while it writes the second: the first, already in place, is taken back
// too, since half an export would look complete in an analysis tool.
TEST_F(ToolInterrupt, StoppedBetweenTwoEdfFilesLeavesNeither) {
    testing::writeBackwardsCsv(dir, "m.csv");
    ASSERT_EQ(runTool(dir, "edf m.csv whole.edf").status, 0);
    ASSERT_TRUE(fs::exists(dir.file("whole-2.edf")));
    const auto first = fs::file_size(dir.file("whole.edf"));
    const auto r =
        runTool(dir, "edf m.csv o.edf", "LD_PRELOAD='" VX31_SHIM_PATH "' VX31_TERM_AFTER=" + std::to_string(first + 1));
    EXPECT_TRUE(r.status == 128 + SIGTERM || r.status == -1) << r.status << " " << r.err;
    // The first file, in place and then taken back, is named as well.
    EXPECT_NE(r.err.find("o.edf: not written (interrupted by SIGTERM)"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.file("o.edf")));
    EXPECT_FALSE(fs::exists(dir.file("o-2.edf")));
    for (const auto& n : namesIn(dir.file(""))) EXPECT_FALSE(isNewFileTemporaryName(n)) << n;
}

// A whole day as CSV (8.5 MB) on a FAT medium with 9 MB free: the bytes
// need their room once. It once failed with twice the room needed.
TEST_F(ToolInterrupt, ADayAsCsvFitsAFatMediumWithLittleMoreRoom) {
    FuseImage fat(FuseKind::Fat, 16);
    if (!fat.mounted()) GTEST_SKIP() << "no FUSE medium: " << fat.skipReason();
    ASSERT_EQ(runTool(dir, "synth day.VMR --hours 24 --seed 5").status, 0);
    ASSERT_TRUE(fat.leaveFree(9 << 20));
    const auto r = runTool(dir, "csv day.VMR '" + fat.file("day.csv") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(fs::file_size(fat.file("day.csv")), 8u << 20);
    EXPECT_EQ(runTool(dir, "info '" + fat.file("day.csv") + "'").status, 0);
}

}  // namespace
}  // namespace vx31
