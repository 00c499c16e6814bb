// SPDX-License-Identifier: Apache-2.0
// The one clock through the tool, on synthesized recordings whose device
// clock a restart set back: 80 minutes measured as an hour from the start,
// then a restart stamped 30 minutes back for 20 minutes (elapsed 1800 s to
// 3000 s a second time), and a week with 21 restarts, some of them back.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ClockText.h"
#include "analysis/RecordingClock.h"
#include "data/BinaryMeasurement.h"
#include "data/DataTestSupport.h"
#include "support/RunTool.h"
#include "usecases/ClockText.h"

namespace vx31 {
namespace {

using testing::runTool;
using testing::slurp;
using testing::TempDir;
using testing::ToolRun;

QJsonObject jsonOf(const ToolRun& r) { return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object(); }

// The table's rows: time, elapsed_s, rso2, ... split at the commas.
std::vector<std::vector<std::string>> tableRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        size_t at = 0;
        for (size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
            cells.push_back(line.substr(at, comma - at));
        cells.push_back(line.substr(at));
        rows.push_back(std::move(cells));
    }
    return rows;
}

class RestartBack : public ::testing::Test {
protected:
    void SetUp() override {
        const ToolRun s = runTool(dir, "synth R.VMR --hours 1.3333333 --seed 3 --step-back 1:1800");
        ASSERT_EQ(s.status, 0) << s.err;
    }
    QJsonObject stats(const std::string& args) const {
        const ToolRun r = runTool(dir, "stats R.VMR " + args);
        EXPECT_EQ(r.status, 0) << r.err;
        return jsonOf(r);
    }
    TempDir dir;
};

// The end was the last sample's time (3000 s), so 10:55 of a recording that
// ran from 10:00 to 11:00 was refused as after the end.
TEST_F(RestartBack, AMarkerIsAcceptedUpToTheLatestTimeRecorded) {
    ToolRun r = runTool(dir, "markers R.VMR --add 3300 late");
    EXPECT_EQ(r.status, 0) << r.err;
    r = runTool(dir, "markers R.VMR --add 3600.5 past");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("the recording lasts 3600 s"), std::string::npos) << r.err;
}

// The search over an unsorted clock found the first stretch's 200 samples
// of an exclusion and missed the second's.
TEST_F(RestartBack, AnExclusionTakesEverySampleWhoseTimeLiesInItInStatsAndTable) {
    ASSERT_EQ(runTool(dir, "markers R.VMR --add 2000 artefact --duration 100 --exclude").status, 0);
    EXPECT_EQ(stats("")["rso2"].toObject()["valid"].toInt(), 9600 - 400);
    ASSERT_EQ(runTool(dir, "table R.VMR T.csv").status, 0);
    int empty = 0, inside = 0;
    for (const auto& row : tableRows(slurp(dir.file("T.csv")))) {
        const double e = std::stod(row[1]);
        empty += row[2].empty();
        inside += e >= 2000 && e < 2100;
    }
    EXPECT_EQ(inside, 400);
    EXPECT_EQ(empty, 400);
}

// --baseline and a baseline marker take the same samples: both stretches'.
TEST_F(RestartBack, ABaselineIntervalAndABaselineMarkerTakeTheSameSamples) {
    ASSERT_EQ(runTool(dir, "markers R.VMR --add 2400 base").status, 0);
    const double given = stats("--baseline 2100-2400")["rso2"].toObject()["baseline"].toDouble();
    const double marked = stats("--baseline-marker base")["rso2"].toObject()["baseline"].toDouble();
    EXPECT_DOUBLE_EQ(given, marked);
    ASSERT_EQ(runTool(dir, "table R.VMR T.csv").status, 0);
    double sum = 0;
    int n = 0;
    for (const auto& row : tableRows(slurp(dir.file("T.csv")))) {
        const double e = std::stod(row[1]);
        if (e >= 2100 && e < 2400) sum += std::stod(row[2]), ++n;
    }
    EXPECT_EQ(n, 1200) << "600 samples in each stretch";
    EXPECT_NEAR(given, sum / n, 1e-4);
}

// Half seconds of an ISO date and time with tenths, from 1970.
int64_t isoHalfSeconds(const std::string& t) {
    using namespace std::chrono;
    const year_month_day d{year{std::stoi(t.substr(0, 4))}, month{static_cast<unsigned>(std::stoi(t.substr(5, 2)))},
                           day{static_cast<unsigned>(std::stoi(t.substr(8, 2)))}};
    const int64_t days = sys_days{d}.time_since_epoch().count();
    const int64_t s =
        std::stoll(t.substr(11, 2)) * 3600 + std::stoll(t.substr(14, 2)) * 60 + std::stoll(t.substr(17, 2));
    return days * 172800 + 2 * s + (t.substr(20, 1) == "5" ? 1 : 0);
}

// Three clocks told three times for one sample of a week: the read-out
// wrapped at 24 hours, the dialog did not, the table counted on. The tool's
// table, markers and stats now tell the clock's own times for each sample.
TEST(WeekClock, TheTableMarkersAndStatsTellEachSamplesOneTime) {
    TempDir dir;
    const ToolRun s =
        runTool(dir, "synth W.VMR --hours 168 --seed 5 --restarts 21 --pauses 4 --step-back 30:3600,100:10800,150:1");
    ASSERT_EQ(s.status, 0) << s.err;
    const std::string bytes = slurp(dir.file("W.VMR"));
    MeasurementRecord r;
    r.initialise();
    ASSERT_TRUE(decodeBinaryMeasurement(r, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    const RecordingClock clock(r);
    ASSERT_TRUE(clock.stepsBack());

    ASSERT_EQ(runTool(dir, "table W.VMR T.csv").status, 0);
    const auto rows = tableRows(slurp(dir.file("T.csv")));
    ASSERT_EQ(rows.size(), static_cast<size_t>(r.sampleCount));
    const int64_t day0 = isoHalfSeconds(rows[0][0]) - clock.startOfDay();
    std::vector<int32_t> samples;
    for (int k = 0; k < 10; ++k) samples.push_back(static_cast<int32_t>(int64_t{r.sampleCount} * k / 10 + 2 * k + 1));
    for (const int32_t i : samples) {
        const auto& row = rows[static_cast<size_t>(i)];
        EXPECT_EQ(std::llround(2 * std::stod(row[1])), clock.elapsed(i)) << i;
        EXPECT_EQ(isoHalfSeconds(row[0]) - day0, clock.ofDay(i)) << i;
        ASSERT_EQ(runTool(dir, "markers W.VMR --add " + row[1] + " s" + std::to_string(i)).status, 0);
    }
    const QJsonArray markers = jsonOf(runTool(dir, "markers W.VMR --json"))["markers"].toArray();
    ASSERT_EQ(markers.size(), 10);
    // Each marker was added at a sample's elapsed time, so each names that
    // sample's time of day, half second included, as the dialog shows it.
    for (const QJsonValue& v : markers) {
        const QJsonObject m = v.toObject();
        const int32_t i = std::stoi(m["label"].toString().mid(1).toStdString());
        EXPECT_EQ(std::llround(2 * m["onset"].toDouble()), clock.elapsed(i)) << i;
        const std::string time = sampleClock(clock, i).timeOfDay;
        EXPECT_EQ(m["timeOfDay"].toString().toStdString(), time) << i;
    }
    // Each point opens a phase at its sample's elapsed time.
    const ToolRun st = runTool(dir, "stats W.VMR --phases");
    ASSERT_EQ(st.status, 0) << st.err;
    const QJsonArray phases = jsonOf(st)["phases"].toArray();
    ASSERT_EQ(phases.size(), 11);
    for (int k = 1; k < 11; ++k) {
        const QJsonObject p = phases[k].toObject();
        const int32_t i = std::stoi(p["name"].toString().mid(1).toStdString());
        EXPECT_EQ(std::llround(2 * p["startSeconds"].toDouble()), clock.elapsed(i)) << i;
    }
}

}  // namespace
}  // namespace vx31
