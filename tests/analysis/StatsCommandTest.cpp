// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool stats, run as a user runs it, on a measurement file with a
// square dip: 300 s at 60 %, 30 s at 45 %, 10 s at 60 %, from 10:00:00.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/DataTestSupport.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::BinaryBuilder;
using testing::runTool;
using testing::TempDir;
using testing::ToolRun;

class StatsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Ends at 10:05:39, the second of its last record: a whole file.
        BinaryBuilder b({0x09, 0x12, 0x31, 0x10, 0x00, 0x00, 0x10, 0x05, 0x39});
        b.stamp(0x10, 0x00, 0x00);
        for (int k = 1; k < 600; ++k) b.plain(0.6f);
        for (int k = 0; k < 60; ++k) b.plain(0.45f);
        for (int k = 0; k < 20; ++k) b.plain(0.6f);
        dir.write("DIP.VMR", b.bytes);
    }
    ToolRun stats(const std::string& args) const { return runTool(dir, "stats " + args); }
    QJsonObject json(const std::string& args) const {
        const ToolRun r = stats(args);
        EXPECT_EQ(r.status, 0) << r.err;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out;
        return doc.object();
    }
    TempDir dir;
};

QStringList keysOf(const QJsonObject& o) { return o.keys(); }  // sorted by Qt

TEST_F(StatsCommand, JsonHasTheAgreedNamesAndTheDipsNumbers) {
    const QJsonObject o = json("DIP.VMR");
    EXPECT_EQ(keysOf(o),
              (QStringList{"complete", "dxHb", "file", "interval", "oxHb", "rso2", "samples", "settings", "toHb"}));
    EXPECT_EQ(o["file"].toString(), "DIP.VMR");
    EXPECT_EQ(o["complete"], QJsonValue(true));
    EXPECT_EQ(o["samples"].toInt(), 680);
    const QJsonObject interval = o["interval"].toObject();
    EXPECT_EQ(interval["start"].toString(), "10:00:00");
    EXPECT_EQ(interval["end"].toString(), "10:05:40");
    EXPECT_EQ(interval["seconds"].toDouble(), 340.0);
    EXPECT_EQ(interval["startSample"].toInt(), 0);
    EXPECT_EQ(interval["endSample"].toInt(), 680);
    // The settings used, defaults included, as --text tells them.
    const QJsonObject settings = o["settings"].toObject();
    EXPECT_EQ(settings["average"].toInt(), 1);
    EXPECT_EQ(settings["threshold"].toDouble(), 50.0);
    EXPECT_EQ(settings["drop"].toDouble(), 20.0);
    EXPECT_EQ(settings["baseline"].toObject()["from"].toDouble(), 0.0);
    EXPECT_EQ(settings["baseline"].toObject()["to"].toDouble(), 300.0);
    EXPECT_EQ(settings["minEvent"].toDouble(), 15.0);
    EXPECT_EQ(settings["bridge"].toDouble(), 2.0);

    const QJsonObject rso2 = o["rso2"].toObject();
    EXPECT_EQ(keysOf(rso2),
              (QStringList{"baseline", "drop", "max", "mean", "min", "threshold", "valid", "validPercent"}));
    EXPECT_EQ(rso2["valid"].toInt(), 680);
    EXPECT_EQ(rso2["validPercent"].toDouble(), 100.0);
    EXPECT_EQ(rso2["min"].toDouble(), 45.0);
    EXPECT_NEAR(rso2["baseline"].toDouble(), 60.0, 1e-5);

    const QJsonObject threshold = rso2["threshold"].toObject();
    EXPECT_EQ(keysOf(threshold),
              (QStringList{"areaPercentMinutes", "areaPercentSeconds", "eventList", "events", "level", "seconds"}));
    EXPECT_EQ(threshold["level"].toDouble(), 50.0);
    EXPECT_EQ(threshold["seconds"].toDouble(), 30.0);
    EXPECT_EQ(threshold["areaPercentSeconds"].toDouble(), 150.0);
    EXPECT_EQ(threshold["areaPercentMinutes"].toDouble(), 2.5);
    EXPECT_EQ(threshold["events"].toInt(), 1);
    const QJsonObject event = threshold["eventList"].toArray().at(0).toObject();
    EXPECT_EQ(keysOf(event),
              (QStringList{"end", "endElapsedSeconds", "nadir", "seconds", "start", "startElapsedSeconds"}));
    EXPECT_EQ(event["start"].toString(), "10:05:00.0");
    EXPECT_EQ(event["end"].toString(), "10:05:30.0");
    EXPECT_EQ(event["startElapsedSeconds"].toDouble(), 300.0);
    EXPECT_EQ(event["endElapsedSeconds"].toDouble(), 330.0);
    EXPECT_EQ(event["seconds"].toDouble(), 30.0);
    EXPECT_EQ(event["nadir"].toDouble(), 45.0);

    const QJsonObject drop = rso2["drop"].toObject();
    EXPECT_EQ(drop["percent"].toDouble(), 20.0);
    EXPECT_NEAR(drop["level"].toDouble(), 48.0, 1e-5);
    EXPECT_NEAR(drop["areaPercentSeconds"].toDouble(), 90.0, 1e-3);

    for (const char* name : {"oxHb", "dxHb", "toHb"}) {
        const QJsonObject c = o[name].toObject();
        EXPECT_EQ(keysOf(c), (QStringList{"max", "mean", "min", "valid", "validPercent"})) << name;
        EXPECT_EQ(c["valid"].toInt(), 680) << name;
    }
    EXPECT_NEAR(o["toHb"].toObject()["mean"].toDouble(), 1.4, 1e-6);
}

TEST_F(StatsCommand, OptionsChangeLevelsIntervalBaselineAndEvents) {
    QJsonObject rso2 = json("DIP.VMR --threshold 46 --drop 50 --min-event 30.5")["rso2"].toObject();
    EXPECT_EQ(rso2["threshold"].toObject()["seconds"].toDouble(), 30.0);
    EXPECT_EQ(rso2["threshold"].toObject()["areaPercentSeconds"].toDouble(), 30.0);
    EXPECT_EQ(rso2["threshold"].toObject()["events"].toInt(), 0) << "30 s is shorter than 30.5 s";
    EXPECT_EQ(rso2["drop"].toObject()["seconds"].toDouble(), 0.0);

    // Only the dip's second half; the baseline still comes from the start.
    const QJsonObject o = json("DIP.VMR --start 630 --end 680");
    EXPECT_EQ(o["interval"].toObject()["start"].toString(), "10:05:15");
    EXPECT_EQ(o["interval"].toObject()["seconds"].toDouble(), 25.0);
    rso2 = o["rso2"].toObject();
    EXPECT_EQ(rso2["threshold"].toObject()["seconds"].toDouble(), 15.0);
    EXPECT_NEAR(rso2["baseline"].toDouble(), 60.0, 1e-5);

    // A baseline over the dip itself: (60 * 20 + 45 * 60) / 80.
    rso2 = json("DIP.VMR --baseline 290-330")["rso2"].toObject();
    EXPECT_NEAR(rso2["baseline"].toDouble(), 48.75, 1e-5);
    EXPECT_NEAR(rso2["drop"].toObject()["level"].toDouble(), 39.0, 1e-5);

    // A five-sample window either side rounds the dip's edges.
    rso2 = json("DIP.VMR --average 5")["rso2"].toObject();
    EXPECT_LT(rso2["threshold"].toObject()["seconds"].toDouble(), 30.0);
}

// Half a second without rSO2 inside the dip used to split its event in two.
TEST_F(StatsCommand, AOneSampleGapInADipKeepsOneEventUnlessTheBridgeIsZero) {
    BinaryBuilder b;
    b.stamp(0x10, 0x00, 0x00);
    for (int k = 1; k < 600; ++k) b.plain(0.6f);
    for (int k = 0; k < 60; ++k) b.plain(k == 30 ? 0.0f : 0.45f);
    for (int k = 0; k < 20; ++k) b.plain(0.6f);
    dir.write("GAP.VMR", b.bytes);
    struct Case {
        const char* args;
        double bridge;
        int events;
    };
    for (const Case& c : {Case{"GAP.VMR --min-event 20", 2.0, 1}, Case{"GAP.VMR --min-event 20 --bridge 0", 0.0, 0}}) {
        SCOPED_TRACE(c.args);
        const QJsonObject o = json(c.args);
        EXPECT_EQ(o["settings"].toObject()["bridge"].toDouble(), c.bridge);
        const QJsonObject threshold = o["rso2"].toObject()["threshold"].toObject();
        EXPECT_EQ(threshold["seconds"].toDouble(), 29.5) << "the gap adds no time";
        EXPECT_EQ(threshold["events"].toInt(), c.events) << "halves of 15 s and 14.5 s are too short";
    }
    EXPECT_NE(stats("GAP.VMR --bridge 61").status, 0);
}

// The square dip is 300-330 s. A point marker at 310 s and an excluded
// interval 320-325 s: by hand, 10 s below 50 % before the marker and 15 s
// after it (5 s excluded), each at 5 % below the level.
TEST_F(StatsCommand, PhasesSplitAtMarkersAndExcludedIntervalsAreNoData) {
    ASSERT_EQ(runTool(dir, "markers DIP.VMR --add 310 clamp").status, 0);
    ASSERT_EQ(runTool(dir, "markers DIP.VMR --add 320 artefact --duration 5 --exclude").status, 0);
    const QJsonObject o = json("DIP.VMR --phases");
    const QJsonArray excluded = o["settings"].toObject()["excluded"].toArray();
    ASSERT_EQ(excluded.size(), 1);
    EXPECT_EQ(excluded.at(0).toObject()["from"].toDouble(), 320.0);
    EXPECT_EQ(o["rso2"].toObject()["valid"].toInt(), 680 - 10);
    EXPECT_EQ(o["rso2"].toObject()["threshold"].toObject()["seconds"].toDouble(), 25.0);

    const QJsonArray phases = o["phases"].toArray();
    ASSERT_EQ(phases.size(), 2);
    struct Expected {
        const char* name;
        double start, end, seconds;
    };
    const Expected expected[] = {{"start", 0, 310, 10.0}, {"clamp", 310, 340, 15.0}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(expected[k].name);
        const QJsonObject p = phases.at(k).toObject();
        EXPECT_EQ(p["name"].toString(), expected[k].name);
        EXPECT_EQ(p["startSeconds"].toDouble(), expected[k].start);
        EXPECT_EQ(p["endSeconds"].toDouble(), expected[k].end);
        const QJsonObject t = p["rso2"].toObject()["threshold"].toObject();
        EXPECT_EQ(t["seconds"].toDouble(), expected[k].seconds);
        EXPECT_EQ(t["areaPercentSeconds"].toDouble(), 5.0 * expected[k].seconds);
        EXPECT_NEAR(p["rso2"].toObject()["baseline"].toDouble(), 60.0, 1e-5) << "one baseline for all phases";
    }
    EXPECT_FALSE(json("DIP.VMR").contains("phases"));
    EXPECT_NE(stats("DIP.VMR --phases --text").out.find("clamp"), std::string::npos);
}

// The phase table of --text: a Japanese name padded by its bytes pushed its
// row's columns out of line, the area was headed "%*s" where the level table
// says "%·s", and each phase's mean rSO2, which the JSON has, was missing.
// By hand: before the marker 600 samples at 60 % and 20 at 45 %, after it
// 40 at 45 % and 20 at 60 %.
TEST_F(StatsCommand, PhaseTableAlignsWideNamesAndGivesEachPhasesMean) {
    ASSERT_EQ(runTool(dir, "markers DIP.VMR --add 310 麻酔導入").status, 0);
    const ToolRun r = stats("DIP.VMR --phases --text");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string table = r.out.substr(r.out.find("phases (below the threshold)\n"));
    EXPECT_EQ(table,
              "phases (below the threshold)\n"
              "  name                     from s       to s     mean %    seconds     area %·s  events\n"
              "  start                       0.0      310.0      59.52       10.0         50.0       0\n"
              "  麻酔導入                  310.0      340.0      50.00       20.0        100.0       1\n");
}

TEST_F(StatsCommand, TextIsAnAlignedTable) {
    const ToolRun r = stats("DIP.VMR --text");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("interval  10:00:00 - 10:05:40  (340.0 s, samples 0..680)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("rSO2           680   100.0%      45.00      60.00      58.68\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("below 50 %        50.00       30.0        150.0         2.50       1\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  10:05:00.0  10:05:30.0  0:05:00.0  0:05:30.0       30.0   45.00\n"), std::string::npos)
        << r.out;
}

TEST_F(StatsCommand, HelpAndBadValuesFollowTheToolsConventions) {
    const ToolRun help = stats("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: nirs-vx31-tool stats FILE", 0), 0u) << help.out;
    EXPECT_TRUE(help.err.empty());

    struct Case {
        const char* args;
        const char* message;
    };
    // One line naming the option and what it accepts, then where to look.
    const Case cases[] = {
        {"DIP.VMR --threshold 150", "--threshold must be a number from 0 to 100, not '150'"},
        {"DIP.VMR --drop -5", "--drop must be a number from 0 to 100, not '-5'"},
        {"DIP.VMR --average 31", "--average must be 1..30, not '31'"},
        {"DIP.VMR --average 1.5", "--average must be 1..30, not '1.5'"},
        {"DIP.VMR --min-event x", "--min-event must be a number of seconds from 0 to 86400, not 'x'"},
        {"DIP.VMR --baseline 300-100", "--baseline must be FROM-TO with 0 <= FROM < TO"},
        {"DIP.VMR --baseline 300", "--baseline must be FROM-TO"},
        {"DIP.VMR --start 9999999", "--start must be 0..2419200, not '9999999'"},
        {"DIP.VMR --start 50 --end 50", "--start (50) must be below --end (50)"},
        {"DIP.VMR --threshold", "--threshold needs a value"},
        {"DIP.VMR --bogus 1", "unknown option --bogus"},
        {"", "FILE is required"},
        {"DIP.txt", "DIP.txt: FILE must end in .vmr, .VMR, .csv or .CSV"},
        // A window beyond the recording (680 samples) names the valid range.
        {"DIP.VMR --start 680", "--start must be 0..679 for this file (680 samples), not '680'"},
        {"DIP.VMR --end 681", "--end must be 1..680 for this file (680 samples), not '681'"},
    };
    for (const Case& c : cases) {
        const ToolRun r = stats(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find("\nTry 'nirs-vx31-tool stats --help'.\n"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << "not the whole help: " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    const ToolRun missing = stats("NONE.VMR");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
}

// Without rSO2 data in the baseline interval there is no baseline: it and
// the whole drop level are null, never a null level beside derived figures
// (an event list, seconds), and standard error says why.
TEST_F(StatsCommand, NoBaselineMakesTheDropLevelNullThroughoutWithAWarning) {
    const ToolRun r = stats("DIP.VMR --baseline 1000-2000");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("DIP.VMR: no rSO2 data in the baseline interval (elapsed 1000-2000 s)"), std::string::npos)
        << r.err;
    const QJsonObject rso2 = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object()["rso2"].toObject();
    EXPECT_TRUE(rso2["baseline"].isNull());
    const QJsonObject drop = rso2["drop"].toObject();
    EXPECT_EQ(drop["percent"].toDouble(), 20.0) << "a setting, known without a baseline";
    for (const char* key : {"level", "seconds", "areaPercentSeconds", "areaPercentMinutes", "events", "eventList"})
        EXPECT_TRUE(drop[key].isNull()) << key;
    EXPECT_EQ(stats("DIP.VMR").err, "") << "a baseline found gives no warning";
}

// A channel value that is no number (a dxHb of NaN beside good oxHb) used to
// give "min": null beside a real maximum; min, max and mean go together.
// One damaged value made the whole channel's summary null: a value that is
// no number (NaN, inf) is no data for its own sample only.
TEST_F(StatsCommand, ANonFiniteValueIsNoDataForItsOwnSampleOnly) {
    for (const float bad : {std::nanf(""), HUGE_VALF}) {
        BinaryBuilder b;
        b.stamp(0x10, 0x00, 0x00, 0.6f, 1.0f, 0.25f);
        b.plain(0.6f, 1.0f, bad);
        for (int k = 0; k < 10; ++k) b.plain(0.6f, 1.0f, 0.25f);
        dir.write("BAD.VMR", b.bytes);
        const QJsonObject dx = json("BAD.VMR")["dxHb"].toObject();
        EXPECT_EQ(dx["valid"].toInt(), 11) << bad;
        EXPECT_NEAR(dx["mean"].toDouble(), 0.25, 1e-6) << bad;
        EXPECT_NEAR(dx["max"].toDouble(), 0.25, 1e-6) << bad;
    }
    // One rSO2 of +inf in the baseline interval made the summary and the
    // baseline null and warned of no data where 599 samples had some.
    BinaryBuilder b;
    b.stamp(0x10, 0x00, 0x00);
    b.plain(HUGE_VALF);
    for (int k = 2; k < 600; ++k) b.plain(0.6f);
    dir.write("INF.VMR", b.bytes);
    const ToolRun r = stats("INF.VMR");
    EXPECT_EQ(r.err.find("no rSO2 data"), std::string::npos) << r.err;
    const QJsonObject rso2 = json("INF.VMR")["rso2"].toObject();
    EXPECT_EQ(rso2["valid"].toInt(), 599);
    EXPECT_NEAR(rso2["baseline"].toDouble(), 60.0, 1e-4);
    EXPECT_NEAR(rso2["max"].toDouble(), 60.0, 1e-4);
}

// --average N means what the viewer's box means: 1 the raw values (it used
// to smooth over 3 samples in stats), N > 1 the moving average of N, the
// same values that dump shows for N. 0, the old word for raw, still works.
TEST_F(StatsCommand, AverageOneIsTheRawValuesAsInEveryCommand) {
    // The dip's 30 s below 50 % shrink when its edges are smoothed.
    for (const char* raw : {"", " --average 1", " --average 0", " --average=1"}) {
        const QJsonObject o = json(std::string("DIP.VMR") + raw);
        EXPECT_EQ(o["rso2"].toObject()["threshold"].toObject()["seconds"].toDouble(), 30.0) << raw;
        EXPECT_EQ(o["settings"].toObject()["average"].toInt(), 1) << raw;
    }
    EXPECT_NE(stats("DIP.VMR --average 1 --text").out.find("values    raw\n"), std::string::npos);
    EXPECT_NE(stats("--help").out.find("0 is still taken as 1"), std::string::npos);

    for (const int n : {1, 2, 5}) {
        const std::string average = " --average " + std::to_string(n);
        const ToolRun dump = runTool(dir, "dump DIP.VMR" + average);
        ASSERT_EQ(dump.status, 0) << dump.err;
        // Column 2 holds the raw rSO2, column 6 the smoothed one.
        std::istringstream lines(dump.out);
        std::string line;
        double lo = 1e9, hi = -1e9;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            double v[10];
            for (double& x : v) fields >> x;
            const double rso2 = n == 1 ? v[2] : v[6];
            lo = std::min(lo, rso2);
            hi = std::max(hi, rso2);
        }
        const QJsonObject rso2 = json("DIP.VMR" + average)["rso2"].toObject();
        EXPECT_NEAR(rso2["min"].toDouble(), lo, 1e-4) << n;
        EXPECT_NEAR(rso2["max"].toDouble(), hi, 1e-4) << n;
    }
}

// The JSON is always valid UTF-8: a name that is no UTF-8 ("caf\xE9.VMR",
// Latin-1) is written with U+FFFD and its exact bytes kept beside it.
TEST_F(StatsCommand, InfoAndStatsJsonStayValidForANameThatIsNoUtf8) {
    const std::string name = "caf\xE9.VMR";
    dir.write(name, dir.read("DIP.VMR"));
    for (const std::string command : {"info", "stats"}) {
        SCOPED_TRACE(command);
        // The shell gives the tool the name's bytes; Python's json refuses bytes that are no UTF-8.
        const ToolRun r = runTool(dir, command +
                                           " \"$(printf 'caf\\351.VMR')\" | /usr/bin/python3 -c 'import json,sys; "
                                           "d = json.loads(sys.stdin.buffer.read()); "
                                           "print(d[\"file\"].encode(\"utf-8\").hex(), d[\"fileBytes\"])'");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "636166efbfbd2e564d52 [99, 97, 102, 233, 46, 86, 77, 82]\n");
        EXPECT_EQ(runTool(dir, command + " DIP.VMR").out.find("fileBytes"), std::string::npos)
            << "only when the name is no UTF-8";
    }
}

// info, dump and stats only read: in a folder with the viewer's archive they
// used to create the file's device folder.
TEST_F(StatsCommand, ReadingCommandsCreateNothing) {
    std::filesystem::create_directories(dir.file("NIRS_VX31/Data"));
    for (const char* args : {"info DIP.VMR", "dump DIP.VMR", "stats DIP.VMR", "stats DIP.VMR --text"}) {
        EXPECT_EQ(runTool(dir, args).status, 0) << args;
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("NIRS_VX31/Data"))) << args;
    }
}

}  // namespace
}  // namespace vx31
