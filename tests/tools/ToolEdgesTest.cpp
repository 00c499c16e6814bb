// SPDX-License-Identifier: Apache-2.0
// What the system refuses the tool, and a stop at its very end: a thread
// that cannot be started, or SIGTERM while the last lines go out after the
// output is in place. Each once aborted (134) or called a complete output
// "not written".

#include <csignal>
#include <filesystem>

#include "data/DataTestSupport.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;
using testing::runTool;
using testing::slurp;
using testing::TempDir;

class ToolEdges : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir.file("in"));
        for (const char* name : {"a.VMR", "b.VMR", "c.VMR"})
            ASSERT_EQ(runTool(dir, std::string("synth in/") + name + " --hours 0.05 --seed 3").status, 0);
        ASSERT_EQ(runTool(dir, "stats --dir in whole.csv --jobs 1").status, 0);
        whole = slurp(dir.file("whole.csv"));
    }
    TempDir dir;
    std::string whole;
};

// std::thread threw std::system_error out of stats --dir, an abort. The
// workers that could be started (none: the calling thread) read every
// recording, and the table is the one of a single worker.
TEST_F(ToolEdges, AThreadTheSystemRefusesLeavesTheWorkToTheOthers) {
    for (const char* allowed : {"0", "1"}) {
        SCOPED_TRACE(allowed);
        const std::string out = std::string("t") + allowed + ".csv";
        const auto r = runTool(dir, "stats --dir in " + out + " --jobs 4",
                               std::string("LD_PRELOAD='" VX31_SHIM_PATH "' VX31_THREADS=") + allowed);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(slurp(dir.file(out)), whole);
    }
}

// Out of memory in a command is its message and status 1, never an abort
// (134). An address space of 100 MB holds the tool and its libraries, not
// the arrays of a 100-hour recording.
TEST_F(ToolEdges, RunningOutOfMemoryIsAMessageAndStatusOne) {
    ASSERT_EQ(runTool(dir, "synth big.VMR --hours 100 --seed 1").status, 0);
    const auto r = runTool(dir, "stats big.VMR", "ulimit -v 100000 &&");
    if (r.status == 0) GTEST_SKIP() << "the command fits in the limit here";
    if (r.status == 127) GTEST_SKIP() << "the tool's libraries do not fit in the limit here: " << r.err;
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("nirs-vx31-tool: stats: out of memory"), std::string::npos) << r.err;
}

// SIGTERM while the summary line goes to standard error, after the table
// is in place: the table is complete and stays, and it is not named as
// "not written" (the command had kept it noted as pending until it ended).
TEST_F(ToolEdges, StoppedAfterTheOutputIsInPlaceDoesNotCallItMissing) {
    ASSERT_EQ(runTool(dir, "edf in/a.VMR whole.edf").status, 0);
    struct Case {
        const char* name;
        std::string args, trigger, out, complete;
    };
    const Case cases[] = {
        {"stats --dir", "stats --dir in out.csv", "converted,", "out.csv", "whole.csv"},
        // The name of the file written, on standard output.
        {"edf", "edf in/a.VMR o.edf", "o.edf", "o.edf", "whole.edf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = runTool(dir, c.args, "LD_PRELOAD='" VX31_SHIM_PATH "' VX31_TERM_ON_OUTPUT='" + c.trigger + "'");
        EXPECT_TRUE(r.status == 128 + SIGTERM || r.status == -1) << r.status << " " << r.err;
        EXPECT_NE(r.err.find("interrupted by SIGTERM"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("not written"), std::string::npos) << r.err;
        ASSERT_TRUE(fs::exists(dir.file(c.out)));
        EXPECT_EQ(slurp(dir.file(c.out)), slurp(dir.file(c.complete)));
    }
}

// A folder that cannot be listed was taken as empty: stats --dir and
// table --dir ended with 0 and a table without its recordings. Each names
// the folder and its reason and ends with 1; stats --dir's table has the
// folder's row.
TEST_F(ToolEdges, AFolderThatCannotBeListedFailsTheCommand) {
    fs::create_directory(dir.file("in/sub"));
    ASSERT_EQ(runTool(dir, "synth in/sub/d.VMR --hours 0.05 --seed 4").status, 0);
    const std::string shim = "LD_PRELOAD='" VX31_SHIM_PATH "' VX31_UNLISTABLE=";
    const auto sub = runTool(dir, "stats --dir in sub.csv --recursive", shim + "in/sub");
    EXPECT_EQ(sub.status, 1) << sub.err;
    EXPECT_NE(sub.err.find("in/sub/: the folder cannot be listed: Permission denied"), std::string::npos) << sub.err;
    EXPECT_NE(slurp(dir.file("sub.csv")).find("\nsub/,"), std::string::npos);
    for (const char* args : {"stats --dir in all.csv", "table --dir in tables", "csv --dir in csvs"}) {
        SCOPED_TRACE(args);
        const auto r = runTool(dir, args, shim + "in");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("in: the folder cannot be listed: Permission denied"), std::string::npos) << r.err;
    }
}

// An events file saved in code page 932 by an editor: its labels are read
// as Japanese (they were bytes that no table or EDF+ reader took as text),
// and standard error says how it was read.
TEST_F(ToolEdges, AnEventsFileInCodePage932IsReadWithANote) {
    dir.write("in/a.VMR.events.tsv", std::string("onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n"
                                                 "10\t0\t\x93\xb1\x93\xfc\t00:00:10\t0\tn/a\n"));
    const auto r = runTool(dir, "markers in/a.VMR");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("導入"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("a.VMR.events.tsv: read as code page 932"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vx31
