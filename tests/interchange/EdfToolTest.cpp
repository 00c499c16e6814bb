// SPDX-License-Identifier: Apache-2.0
// `nirs-vx31-tool edf`, run as a user runs it; the files it writes are read
// back with EDFlib.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/CsvMeasurement.h"
#include "data/DataTestSupport.h"
#include "interchange/EdfReadBack.h"
#include "platform/PosixFileSystem.h"
#include "support/BackwardsCsv.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::readEdf;
using testing::runTool;
using testing::TempDir;
using testing::ToolRun;
using testing::writeBackwardsCsv;

TEST(EdfTool, ConvertsOneFileNamesItAndNeverReplaces) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth a.VMR --hours 0.05 --seed 3 --pauses 1 --restarts 1").status, 0);
    const ToolRun r = runTool(dir, "edf a.VMR a.edf");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "a.edf\n");
    const auto edf = readEdf(dir.file("a.edf"));
    ASSERT_TRUE(edf.ok);
    EXPECT_EQ(edf.hdr.edfsignals, 4);
    EXPECT_STREQ(edf.signal(3).label, "toHb");
    bool restart = false, pause = false;
    for (const auto& a : edf.annotations) {
        restart |= a.text.rfind("再開 ", 0) == 0;
        pause |= a.text == "中断";
    }
    EXPECT_TRUE(restart && pause);

    const auto bytes = dir.read("a.edf");
    const ToolRun again = runTool(dir, "edf a.VMR a.edf --average 5");
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("a.edf: exists already"), std::string::npos) << again.err;
    EXPECT_EQ(dir.read("a.edf"), bytes);
    EXPECT_EQ(runTool(dir, "edf a.VMR s.edf --average 5").status, 0);
    EXPECT_NE(dir.read("s.edf"), bytes);
}

TEST(EdfTool, ARestartGoingBackGivesASecondFile) {
    TempDir dir;
    writeBackwardsCsv(dir, "back.csv");
    const ToolRun r = runTool(dir, "edf back.csv out");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "out\nout-2\n");
    const auto second = readEdf(dir.file("out-2"));
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.hdr.starttime_second, 1);
    EXPECT_NEAR(second.physical[0][0], 60.0, 0.002);
}

TEST(EdfTool, DirConvertsWhatItCanAndHelpGoesToStandardOutput) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("in"));
    ASSERT_EQ(runTool(dir, "synth in/A.VMR --hours 0.01 --seed 1").status, 0);
    dir.write("in/broken.vmr", std::string("PZ4\0", 4));
    const ToolRun r = runTool(dir, "edf --dir in out");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "out/A.edf\n");
    EXPECT_TRUE(readEdf(dir.file("out/A.edf")).ok);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/broken.edf")));
    EXPECT_NE(r.err.find("in: 1 converted, 0 skipped, 1 failed"), std::string::npos) << r.err;

    const ToolRun help = runTool(dir, "edf --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: nirs-vx31-tool edf FILE OUT.edf", 0), 0u);
    EXPECT_EQ(runTool(dir, "edf a.VMR").status, 2);
    EXPECT_EQ(runTool(dir, "edf missing.vmr x.edf").status, 1);
}

TEST(EdfTool, DirOutputsNeverMeetAContinuationFile) {
    // m.csv continues in a second file, which would have been m-2.edf, the
    // name m-2.csv gets: "m-2.edf: exists already" was the fault. Both keep
    // their extension; unrelated names do not.
    TempDir dir;
    std::filesystem::create_directory(dir.file("in"));
    writeBackwardsCsv(dir, "in/m.csv");
    writeBackwardsCsv(dir, "in/m-2.csv");
    ASSERT_EQ(runTool(dir, "synth in/m-x.VMR --hours 0.01 --seed 1").status, 0);
    const ToolRun r = runTool(dir, "edf --dir in out");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "out/m-2.csv.edf\nout/m-2.csv-2.edf\nout/m-x.edf\nout/m.csv.edf\nout/m.csv-2.edf\n");
}

TEST(EdfTool, DirNamingRuleWithContinuations) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth one.VMR --hours 0.01 --seed 1").status, 0);
    const auto bytes = dir.read("one.VMR");
    const struct {
        std::vector<std::string> names;
        std::string out;  // what the tool names, in the order of the inputs
    } cases[] = {
        {{"m-12.VMR", "m.VMR"}, "o/m-12.VMR.edf\no/m.VMR.edf\n"},
        // Not a continuation's name: -1, a leading zero, no number.
        {{"m-02.VMR", "m-1.VMR", "m-x.VMR", "m.VMR"}, "o/m-02.edf\no/m-1.edf\no/m-x.edf\no/m.edf\n"},
        // A kept extension can meet a plain name in turn.
        {{"m-2.VMR", "m.VMR", "m.VMR-2.vmr"}, "o/m-2.VMR.edf\no/m.VMR.edf\no/m.VMR-2.vmr.edf\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string in = "in" + std::to_string(++n);
        std::filesystem::create_directory(dir.file(in));
        for (const auto& name : c.names) dir.write(in + "/" + name, bytes);
        const ToolRun r = runTool(dir, "edf --dir " + in + " o" + std::to_string(n));
        ASSERT_EQ(r.status, 0) << r.err;
        std::string expected = c.out;
        for (size_t at = 0; (at = expected.find("o/", at)) != std::string::npos; at += 2)
            expected.replace(at, 2, "o" + std::to_string(n) + "/");
        EXPECT_EQ(r.out, expected) << in;
    }
    // The CSV export has no continuation files: m-2 and m stay plain there.
    ASSERT_EQ(runTool(dir, "csv --dir in3 c").status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("c/m-2.csv")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("c/m.csv")));
}

TEST(EdfTool, AWriteFailureNamesItsCause) {
    // Under a file size limit EDFlib's error used to come out as "the start
    // date is not valid for EDF+".
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth h.VMR --hours 0.5 --seed 2 --pauses 1").status, 0);
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("link.edf"));
    const struct {
        std::string args, prefix, message;
    } cases[] = {
        {"edf h.VMR big.edf", "ulimit -f 16;", "big.edf: cannot be written: File too large"},
        {"edf h.VMR none/o.edf", "", "none/o.edf: cannot be written: No such file or directory"},
        {"edf h.VMR link.edf", "", "link.edf: exists already; not replaced"},
    };
    for (const auto& c : cases) {
        const ToolRun r = runTool(dir, c.args, c.prefix);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("big.edf")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
}

}  // namespace
}  // namespace vx31
