// `nirs-vx31-tool edf`, run as a user runs it; the files it writes are read
// back with EDFlib.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/CsvMeasurement.h"
#include "data/DataTestSupport.h"
#include "interchange/EdfReadBack.h"
#include "platform/PosixFileSystem.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::readEdf;
using testing::runTool;
using testing::TempDir;
using testing::ToolRun;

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
    MeasurementRecord rec;
    rec.initialise();
    rec.deviceId = u"0000000000007";
    rec.startYear = 25, rec.startMonth = 1, rec.startDay = 2, rec.startHour = 10;
    rec.endHour = 11;
    rec.durationHalfSeconds = 7200;
    rec.sampleCount = 8;
    for (size_t k = 0; k < 8; ++k) {
        rec.sampleTime[k] = k == 0 ? 36000 : k == 4 ? 36001 : -1;
        rec.rawRso2[k] = 60, rec.rawOxHb[k] = 0.5f, rec.rawDxHb[k] = 0.25f, rec.rawToHb[k] = 0.75f;
    }
    PosixFileSystem files;
    ASSERT_TRUE(writeMeasurementCsv(rec, files, dir.u16("back.csv"), false, 1));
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

}  // namespace
}  // namespace vx31
