// SPDX-License-Identifier: Apache-2.0
// The two tables in pandas, read with nothing beyond parse_dates: the
// fault guarded is a table that needs options (an encoding, a skipped
// header, a field count that changes) or whose dates, numbers and empty
// cells pandas does not take as such (read_tables.py).
//
// Needs /usr/bin/python3 with pandas (Debian python3-pandas); skipped with
// a message without it.

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>

#include "cohort/CohortFixture.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::runTool;
using testing::TempDir;
using testing::ToolRun;

constexpr const char* kPython = "/usr/bin/python3";

bool pandasAvailable() {
    const std::string cmd = std::string(kPython) + " -c 'import pandas' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

TEST(PandasTables, PandasReadsBothTablesWithParseDatesAlone) {
    if (!pandasAvailable()) GTEST_SKIP() << "pandas is not installed for /usr/bin/python3 (Debian: python3-pandas)";
    TempDir dir;
    testing::writeCohort(dir);
    // A copy cut short: the one row whose warning is not empty.
    std::vector<uint8_t> cut = dir.read("in/sub/c.VMR");
    cut.resize(32 + 300 * 16 + 7);
    dir.write("in/cut.VMR", cut);
    ASSERT_EQ(runTool(dir, "stats --dir in stats.csv --recursive").status, 1) << "broken.VMR is in the cohort";
    ASSERT_EQ(runTool(dir, "table in/dip.VMR dip.csv").status, 0);
    ASSERT_EQ(runTool(dir, "table in/dip.VMR dip.tsv").status, 0);
    const ToolRun s = runTool(dir, "stats in/dip.VMR");
    ASSERT_EQ(s.status, 0) << s.err;
    const double mean =
        QJsonDocument::fromJson(QByteArray::fromStdString(s.out)).object()["rso2"].toObject()["mean"].toDouble();
    const ToolRun r = runTool(
        dir,
        std::string(VX31_SOURCE_DIR) + "/tests/cohort/read_tables.py stats.csv dip.csv dip.tsv " + std::to_string(mean),
        {}, kPython);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ok\n") << r.err;
}

// A name from a card that is no UTF-8 (code page 932 "あ") and markers
// saved in code page 932 by an editor: the tables were their bytes, and
// pandas.read_csv stopped with UnicodeDecodeError. Now every cell is UTF-8,
// the name's bytes are in file_bytes, and the labels are read as Japanese.
TEST(PandasTables, NamesAndLabelsThatAreNoUtf8ReadAsUtf8) {
    if (!pandasAvailable()) GTEST_SKIP() << "pandas is not installed for /usr/bin/python3 (Debian: python3-pandas)";
    TempDir dir;
    std::filesystem::create_directories(dir.file("in"));
    dir.write("in/plain.VMR", testing::dipRecording());
    dir.write("in/k\x82\xa0.VMR", testing::dipRecording());
    // "導入" in code page 932.
    dir.write("in/k\x82\xa0.VMR.events.tsv", std::string("onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n"
                                                         "100\t60\t\x93\xb1\x93\xfc\t23:59:40\t0\tn/a\n"));
    const ToolRun stats = runTool(dir, "stats --dir in stats.csv --phases");
    ASSERT_EQ(stats.status, 0) << stats.err;
    const ToolRun table = runTool(dir, "table 'in/k\x82\xa0.VMR' table.csv");
    ASSERT_EQ(table.status, 0) << table.err;
    const ToolRun r =
        runTool(dir, std::string(VX31_SOURCE_DIR) + "/tests/cohort/read_names.py stats.csv table.csv", {}, kPython);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ok\n") << r.err;
}

}  // namespace
}  // namespace vx31
