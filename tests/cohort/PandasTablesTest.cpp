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

}  // namespace
}  // namespace vx31
