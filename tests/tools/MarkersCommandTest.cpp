// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool markers, run as a user runs it, on a measurement of 600 s
// from 23:55:00 (so that its markers' times of day cross midnight).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataTestSupport.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::BinaryBuilder;
using testing::runTool;
using testing::slurp;
using testing::TempDir;
using testing::ToolRun;

// Runs the markers command as a separate process for each step and checks its exit status, its
// output and the files it leaves beside a freshly built measurement. The fixture writes that
// measurement and keeps its bytes, so a test can show later that they did not change. Tests add,
// list or remove markers through one helper and read the events file back through another,
// comparing whole texts that begin with this header. Exit 2 stands for a usage slip and exit 1 for
// a file that cannot be used.
constexpr const char* kHeader = "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n";

class MarkersCommand : public ::testing::Test {
protected:
    void SetUp() override {
        BinaryBuilder b;
        b.stamp(0x23, 0x55, 0x00);
        // Starts at 1 because the stamped record is the first: 1200 records of half a second make
        // the 600 s.
        for (int k = 1; k < 1200; ++k) b.plain(0.6f);
        dir.write("M.VMR", b.bytes);
        measurement = slurp(dir.file("M.VMR"));
    }
    ToolRun markers(const std::string& args) const { return runTool(dir, "markers " + args); }
    std::string events() const { return slurp(dir.file("M.VMR.events.tsv")); }
    TempDir dir;
    std::string measurement;
};

TEST_F(MarkersCommand, AddListAndRemoveKeepThePreviousVersionAndNeverTouchTheMeasurement) {
    ToolRun r = markers("M.VMR");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kHeader) << "no markers yet, and no file made for them";
    EXPECT_FALSE(std::filesystem::exists(dir.file("M.VMR.events.tsv")));

    ASSERT_EQ(markers("M.VMR --add 300 手術開始").status, 0);
    // The shell's single quotes pass a real tab to the tool; the file must hold it as a backslash
    // and a t, or the note would split into two columns.
    ASSERT_EQ(markers("M.VMR --add 100.5 人工心肺開始 --duration 150 --note 'a\tb'").status, 0);
    r = markers("M.VMR --add 00:04:00 アーチファクト --duration 30 --exclude");  // after midnight: 540 s
    ASSERT_EQ(r.status, 0) << r.err;
    // Rows are in order of onset, not of adding. Times of day count on past midnight: 23:55:00
    // plus 300 s is 24:00:00, and 00:04:00 typed above became 300 + 240 = 540 s. The half second
    // of 100.5 is dropped from 23:56:40.
    const std::string all = std::string(kHeader) +
                            "100.5\t150\t人工心肺開始\t23:56:40\t0\ta\\tb\n"
                            "300\t0\t手術開始\t24:00:00\t0\tn/a\n"
                            "540\t30\tアーチファクト\t24:04:00\t1\tn/a\n";
    EXPECT_EQ(r.out, all) << "the list after the change";
    EXPECT_EQ(events(), all);
    EXPECT_EQ(markers("M.VMR").out, all);

    // The number counts from 1 in the sorted list, so 2 is the marker at 300 s although it was
    // added first; the one at 540 s then moves up to index 2.
    r = markers("M.VMR --remove 2 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"label\": \"アーチファクト\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"index\": 2"), std::string::npos);
    EXPECT_EQ(r.out.find("手術開始"), std::string::npos);
    EXPECT_EQ(events().find("手術開始"), std::string::npos);
    EXPECT_EQ(slurp(dir.file("M.VMR.events.tsv~")), all) << "the version before the removal";
    EXPECT_EQ(slurp(dir.file("M.VMR")), measurement);
}

// Every usage slip is one line naming the problem, exit 2, and no change.
TEST_F(MarkersCommand, UsageSlipsAreNamedAndChangeNothing) {
    // One marker must exist, so that removing number 2 is out of range and an unwanted change
    // would show.
    ASSERT_EQ(markers("M.VMR --add 10 A").status, 0);
    const std::string before = events();
    struct Case {
        const char* args;
        const char* says;
    };
    // Removing 0 fails the fixed range whatever the file holds; 2 passes that and fails against
    // the count of 1.
    const Case cases[] = {
        {"M.VMR --add 10", "--add needs 2 values: ONSET LABEL"},
        // How a typed marker is read and checked: the shared table
        // (MarkersEntryTest), as the viewer's dialog reads it.
        {"M.VMR --add 5 A --duration -1", "--duration '-1': the duration must be a number of seconds of 0 or more"},
        {"M.VMR --exclude", "--duration, --exclude and --note belong to --add"},
        {"M.VMR --remove 2", "--remove must be 1..1 for this file (1 markers), not '2'"},
        {"M.VMR --remove 0", "--remove must be 1..1000000"},
        {"M.VMR --remove 1 --add 5 A", "--add and --remove cannot be given together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = markers(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(events(), before);
    }
}

// A malformed file is named with its line and never saved over; a link
// planted at its name is never written through.
TEST_F(MarkersCommand, AMalformedFileOrALinkIsLeftAsItIs) {
    const std::string bad = std::string(kHeader) + "600\t0\tA\t24:05:00\tmaybe\tn/a\n";
    dir.write("M.VMR.events.tsv", std::vector<uint8_t>(bad.begin(), bad.end()));
    // Listing and adding must both refuse, since a save after a partial read would lose the bad
    // row.
    for (const char* args : {"M.VMR", "M.VMR --add 5 A"}) {
        SCOPED_TRACE(args);
        const ToolRun r = markers(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("M.VMR.events.tsv line 2: exclude 'maybe' is not 1 or 0"), std::string::npos) << r.err;
        EXPECT_EQ(events(), bad);
    }

    // create_symlink throws if the name is still taken.
    std::filesystem::remove(dir.file("M.VMR.events.tsv"));
    // Well-formed content, so only the link can be the reason for the refusal.
    const std::string theirs = std::string(kHeader) + "5\t0\tTheirs\t23:55:05\t0\tn/a\n";
    dir.write("theirs.tsv", std::vector<uint8_t>(theirs.begin(), theirs.end()));
    std::filesystem::create_symlink(dir.file("theirs.tsv"), dir.file("M.VMR.events.tsv"));
    const ToolRun r = markers("M.VMR --add 5 A");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("M.VMR.events.tsv: is a symbolic link"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(dir.file("theirs.tsv")), theirs);
    // Replacing the link with a new file would also spare its target, so the link itself is
    // checked too.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("M.VMR.events.tsv")));
}

// The file is meant for BIDS readers as it is: pandas reads its columns.
TEST_F(MarkersCommand, PandasReadsTheColumnsAsTheyAre) {
    if (std::system("/usr/bin/python3 -c 'import pandas' 2>/dev/null") != 0)
        GTEST_SKIP() << "pandas is not installed for /usr/bin/python3 (Debian: python3-pandas)";
    ASSERT_EQ(markers("M.VMR --add 300 手術開始").status, 0);
    ASSERT_EQ(markers("M.VMR --add 100 体位変換 --duration 150 --exclude --note 'x\ty'").status, 0);
    dir.write("read.py",
              "import pandas as p\n"
              "d = p.read_csv('M.VMR.events.tsv', sep='\\t')\n"
              "print(list(d.columns))\n"
              "print(d.onset.tolist(), d.duration.tolist(), d.exclude.tolist(), d.trial_type.tolist())\n");
    // Lies beside the temporary folder, not in it, hence the removal by hand once it is read.
    const std::string out = dir.path() + ".pandas";
    const int status = std::system(("cd '" + dir.path() + "' && /usr/bin/python3 read.py >'" + out + "' 2>&1").c_str());
    // Both streams went to one file, so a Python traceback shows up as the error text.
    const ToolRun r{status, slurp(out), slurp(out)};
    std::filesystem::remove(out);
    ASSERT_EQ(r.status, 0) << r.err;
    // Whole seconds are written without a decimal point, so pandas infers integers: 100, not
    // 100.0.
    EXPECT_EQ(r.out,
              "['onset', 'duration', 'trial_type', 'time_of_day', 'exclude', 'note']\n"
              "[100, 300] [150, 0] [1, 0] ['体位変換', '手術開始']\n");
}

}  // namespace
}  // namespace vx31
