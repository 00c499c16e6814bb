// SPDX-License-Identifier: Apache-2.0
// The command line of nirs-vx31-tool, the same for every command: GNU
// conventions, values checked against their range, and one line naming
// what was wrong (no longer the whole help, no longer a different format
// per command, no longer an out-of-range seed taken as another).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::runTool;
using testing::TempDir;
using testing::ToolRun;

struct CommandForm {
    std::string name;
    std::string before, after;  // around the input name
    std::string input;          // a measurement name (an output one for synth)
    std::string integerOption;  // an integer option it takes, empty when none
    std::string range;
};

const CommandForm kCommands[] = {
    {"csv", "", " out.csv", "in.VMR", "--average", "1..30"},
    {"dump", "", "", "in.VMR", "--average", "1..30"},
    {"edf", "", " out.edf", "in.VMR", "--average", "1..30"},
    {"info", "", "", "in.VMR", "", ""},
    {"markers", "", "", "in.VMR", "--remove", "1..1000000"},
    {"print", "", " out.pdf", "in.VMR", "--dpi", "72..2400"},
    {"render", "", " out.png", "in.VMR", "--zoom", "0..4"},
    {"stats", "", "", "in.VMR", "--start", "0..2419200"},
    {"synth", "--hours 1 --seed 1 ", "", "out.VMR", "--pauses", "0..100000"},
    {"table", "", " out.csv", "in.VMR", "--average", "1..30"},
};

std::string line(const CommandForm& c, const std::string& input, const std::string& extra) {
    return c.name + " " + c.before + input + c.after + extra;
}

TEST(ToolCommandLine, EveryUsageErrorIsOneLineNamingTheProblemAndExitTwo) {
    TempDir dir;
    struct Case {
        std::string args, message;
    };
    for (const CommandForm& c : kCommands) {
        const std::string try_ = "\nTry 'nirs-vx31-tool " + c.name + " --help'.\n";
        std::vector<Case> cases = {
            {line(c, c.input, " --bogus"), "unknown option --bogus"},
            {line(c, c.input, " stray"), "unexpected argument stray"},
            {line(c, "in.txt", ""), "in.txt: "},
        };
        if (!c.integerOption.empty()) {
            const std::string o = c.integerOption;
            cases.push_back({line(c, c.input, " " + o + " 99999999"), o + " must be " + c.range + ", not '99999999'"});
            cases.push_back({line(c, c.input, " " + o + "=99999999"), o + " must be " + c.range + ", not '99999999'"});
            cases.push_back({line(c, c.input, " " + o + " 3x"), o + " must be " + c.range + ", not '3x'"});
            cases.push_back({line(c, c.input, " " + o + " 99999999999999999999999"),
                             o + " must be " + c.range + ", not '99999999999999999999999'"});
            cases.push_back({line(c, c.input, " " + o), o + " needs a value: " + c.range});
            cases.push_back({line(c, c.input, " " + o + " 1 " + o + " 1"), o + " is given more than once"});
        }
        for (const Case& k : cases) {
            SCOPED_TRACE(k.args);
            const ToolRun r = runTool(dir, k.args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err.rfind("nirs-vx31-tool " + c.name + ": ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
            EXPECT_EQ(r.err.substr(r.err.find('\n')), try_) << "one line, then where to look";
            EXPECT_TRUE(r.out.empty());
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a usage error writes nothing";
}

// "--" ends the options: what follows is a name, even one starting with "-".
TEST(ToolCommandLine, DoubleDashEndsTheOptions) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth --hours 0.01 --seed 1 -- -m.VMR").status, 0);
    ASSERT_TRUE(std::filesystem::exists(dir.file("-m.VMR")));
    const ToolRun info = runTool(dir, "info -- -m.VMR");
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("\"file\": \"-m.VMR\""), std::string::npos) << info.out;
    const ToolRun missing = runTool(dir, "dump -- --average");
    EXPECT_EQ(missing.status, 2) << "a name, checked as one: " << missing.err;
    EXPECT_NE(missing.err.find("--average: FILE must end in"), std::string::npos) << missing.err;
    EXPECT_EQ(runTool(dir, "csv --average=2 -- -m.VMR -m.csv").status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("-m.csv")));
}

// The seed is a 64-bit number: 2^64 used to be taken as 2^64 - 1.
TEST(ToolCommandLine, SeedBeyondSixtyFourBitsIsRefused) {
    TempDir dir;
    EXPECT_EQ(runTool(dir, "synth a.VMR --hours 0.01 --seed 18446744073709551615").status, 0);
    const ToolRun r = runTool(dir, "synth b.VMR --hours 0.01 --seed 18446744073709551616");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--seed must be 0..18446744073709551615, not '18446744073709551616'"), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.VMR")));
}

// A negative value is a value, in both forms.
TEST(ToolCommandLine, NegativeOffsetIsAValueNotAnOption) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth in.VMR --hours 0.01 --seed 1").status, 0);
    EXPECT_EQ(runTool(dir, "render in.VMR a.png --offset -5").status, 0);
    EXPECT_EQ(runTool(dir, "render in.VMR b.png --offset=-5").status, 0);
    EXPECT_EQ(testing::slurp(dir.file("a.png")), testing::slurp(dir.file("b.png")));
}

}  // namespace
}  // namespace vx31
