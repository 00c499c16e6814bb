// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool print: the printed page written as a PDF.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunTool.h"

namespace {

namespace fs = std::filesystem;
using vx31::testing::runTool;

class PrintCommandTest : public ::testing::Test {
protected:
    // Runs the tool in the temporary folder; returns its exit status.
    int tool(const std::string& args) { return runTool(dir, args).status; }
    std::string head(const std::string& name, size_t n) {
        std::ifstream in(dir.file(name), std::ios::binary);
        std::string s(n, '\0');
        in.read(s.data(), static_cast<std::streamsize>(n));
        s.resize(static_cast<size_t>(in.gcount()));
        return s;
    }
    vx31::testing::TempDir dir;
};

TEST_F(PrintCommandTest, WritesOnePdfAndNeverReplacesIt) {
    ASSERT_EQ(tool("synth M.VMR --hours 0.5 --seed 2 --restarts 2"), 0);
    ASSERT_EQ(tool("print M.VMR page.pdf --show oxHb,dxHb,toHb,rSO2 --average 3 --dpi 300"), 0);
    EXPECT_EQ(head("page.pdf", 5), "%PDF-");
    // One landscape A4 page: 842 x 595 points.
    const std::string pdf = head("page.pdf", 1 << 20);
    EXPECT_NE(pdf.find("/MediaBox [0 0 842"), std::string::npos);
    EXPECT_EQ(pdf.find("/Count 1"), pdf.rfind("/Count "));
    const auto size = fs::file_size(dir.file("page.pdf"));
    EXPECT_EQ(tool("print M.VMR page.pdf"), 1);
    EXPECT_EQ(fs::file_size(dir.file("page.pdf")), size);

    EXPECT_EQ(tool("print M.VMR other.pdf --dpi 5"), 2);
    EXPECT_EQ(tool("print missing.VMR other.pdf"), 1);
    EXPECT_FALSE(fs::exists(dir.file("other.pdf")));
    for (const auto& e : fs::directory_iterator(dir.path()))  // no temporary left behind
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

}  // namespace
