// SPDX-License-Identifier: Apache-2.0
// The cells of the table of samples, and the folder table's run: the
// faults guarded are a value shown where the statistics see none, a time
// that loses its day at midnight or its sign, and a cancelled or
// linked-folder run that does more than it should.

#include <gtest/gtest.h>

#include <filesystem>

#include "cohort/CohortFixture.h"
#include "cohort/CohortTable.h"
#include "cohort/Delimited.h"
#include "cohort/SampleTable.h"
#include "data/BinaryMeasurement.h"
#include "platform/PosixFileSystem.h"
#include "platform/Text.h"

namespace vx31 {
namespace {

using testing::BinaryBuilder;
using testing::tableRows;
using testing::TempDir;

MeasurementRecord read(const std::vector<uint8_t>& bytes) {
    TempDir dir;
    PosixFileSystem files;
    MeasurementRecord r;
    r.initialise();
    EXPECT_TRUE(readBinaryMeasurement(r, files, dir.write("m.VMR", bytes)).ok());
    return r;
}

TEST(SampleTable, ACellIsEmptyWhereTheStatisticsSeeNoData) {
    // From 2009-12-31 23:59:59: a sample of each kind, over midnight.
    BinaryBuilder b({0x09, 0x12, 0x31, 0x23, 0x59, 0x59, 0x00, 0x01, 0x00});
    b.stamp(0x23, 0x59, 0x59, 0.5f, 1.0f, 0.4f);  // all four values
    b.plain(0.0001f, 1.0f, 0.4f);                 // raw rSO2 at or below 0.01 %: no rSO2
    b.plain(0.5f, 0.0f, 0.4f);                    // oxHb 0: no toHb
    b.plain(0.5f, 1.0f, 0.4f);                    // inside the excluded marker below
    b.resume(0x00, 0x00, 0x03, 0.5f);             // a pause: break samples, no data at all
    const MeasurementRecord r = read(b.bytes);
    const std::vector<Marker> markers = {{3, 1, "probe off", true, ""}};
    const auto rows = tableRows(sampleTable(r, markers, Smoothing{}, ','));
    ASSERT_GE(rows.size(), 6u);
    const std::vector<std::vector<std::string>> want = {
        {"time", "elapsed_s", "rso2", "oxhb", "dxhb", "tohb", "event"},
        {"2009-12-31T23:59:59.0", "0", "50", "1", "0.4", "1.4", ""},
        {"2009-12-31T23:59:59.5", "0.5", "", "1", "0.4", "1.4", ""},
        {"2010-01-01T00:00:00.0", "1", "50", "0", "0.4", "", ""},
        {"2010-01-01T00:00:00.5", "1.5", "", "", "", "", "probe off"},
    };
    for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(rows[k], want[k]) << "row " << k;
    ASSERT_GT(rows.size(), 6u) << "break samples of the pause";
    for (size_t k = 5; k + 1 < rows.size(); ++k)
        EXPECT_EQ(rows[k][2] + rows[k][3] + rows[k][4] + rows[k][5], "") << "break sample, row " << k;
    EXPECT_EQ(rows.back()[0].substr(0, 11), "2010-01-01T") << "the resume record";
    EXPECT_EQ(rows.back()[2], "50");
}

TEST(SampleTable, HalfSecondsKeepTheirSignAndAnInvalidDateLeavesTheTimeEmpty) {
    for (const auto& [half, text] : std::vector<std::pair<int64_t, std::string>>{
             {0, "0"}, {1, "0.5"}, {-1, "-0.5"}, {-4, "-2"}, {172801, "86400.5"}}) {
        std::string s;
        appendHalfSecondsCell(s, half);
        EXPECT_EQ(s, text) << half;
    }
    BinaryBuilder b({0x09, 0x13, 0x31, 0x10, 0x00, 0x00, 0x11, 0x00, 0x00});  // month 13
    b.stamp(0x10, 0x00, 0x00);
    const auto rows = tableRows(sampleTable(read(b.bytes), {}, Smoothing{}, '\t'), '\t');
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 6u) << "no markers: no event column";
    EXPECT_EQ(rows[1][0], "");
    EXPECT_EQ(rows[1][1], "0");
}

TEST(CohortTable, ACancelledRunMakesNoTableAndAFolderLinkIsNotFollowed) {
    TempDir dir;
    testing::writeCohort(dir);
    std::filesystem::create_directory_symlink(dir.file("in"), dir.file("in/sub/loop"));
    PosixFileSystem files;
    CohortSettings s;
    s.recursive = true;
    s.jobs = 2;
    int skipped = 0;
    const auto names = listMeasurementFiles(files, pathFromNative(dir.file("in")), true, &skipped);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"b night.VMR", u"broken.VMR", u"dip.VMR", u"sub/c.VMR"}));
    EXPECT_EQ(skipped, 2) << "notes.txt and the link";

    const CohortResult cancelled =
        cohortTable(files, pathFromNative(dir.file("in")), s, [](size_t, size_t) { return false; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.table.empty());

    size_t last = 0, total = 0;
    const CohortResult done = cohortTable(files, pathFromNative(dir.file("in")), s, [&](size_t d, size_t t) {
        EXPECT_GE(d, last);
        last = d, total = t;
        return true;
    });
    EXPECT_FALSE(done.cancelled);
    EXPECT_EQ(last, 4u);
    EXPECT_EQ(total, 4u);
    EXPECT_EQ(done.converted, 3);
    EXPECT_EQ(done.failed, 1);
    EXPECT_EQ(cohortTable(files, pathFromNative(dir.file("in/notes.txt")), s).folderProblem, "is not a folder");
}

}  // namespace
}  // namespace vx31
