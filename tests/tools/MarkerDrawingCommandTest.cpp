// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool render and print draw the markers kept beside the
// measurement; a malformed markers' file is named with its line and nothing
// is drawn.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::runTool;
using testing::slurp;
using testing::TempDir;
using testing::ToolRun;

class MarkerDrawingCommand : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(tool("synth M.VMR --hours 0.25 --seed 4").status, 0); }
    ToolRun tool(const std::string& args) const { return runTool(dir, args); }
    TempDir dir;
};

TEST_F(MarkerDrawingCommand, RenderAndPrintDrawTheEventsFileAndRefuseAMalformedOne) {
    ASSERT_EQ(tool("render M.VMR plain.png").status, 0);
    ASSERT_EQ(tool("markers M.VMR --add 60 麻酔導入").status, 0);
    ASSERT_EQ(tool("markers M.VMR --add 120 輸血 --duration 60").status, 0);
    ToolRun r = tool("render M.VMR marked.png");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(slurp(dir.file("marked.png")), slurp(dir.file("plain.png"))) << "the markers were not drawn";
    r = tool("print M.VMR marked.pdf --dpi 150");
    ASSERT_EQ(r.status, 0) << r.err;

    // A malformed file: one message naming its line, exit 1, no picture.
    dir.write("M.VMR.events.tsv", "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n60\tx\tA\t\t0\tn/a\n");
    for (const char* command : {"render M.VMR bad.png", "print M.VMR bad.pdf"}) {
        r = tool(command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was drawn"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.pdf")));
}

}  // namespace
}  // namespace vx31
