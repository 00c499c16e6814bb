// nirs-vx31-tool stats, run as a user runs it, on a measurement file with a
// square dip: 300 s at 60 %, 30 s at 45 %, 10 s at 60 %, from 10:00:00.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <fstream>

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
        BinaryBuilder b;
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
    EXPECT_EQ(keysOf(o), (QStringList{"dxHb", "file", "interval", "oxHb", "rso2", "samples", "toHb"}));
    EXPECT_EQ(o["file"].toString(), "DIP.VMR");
    EXPECT_EQ(o["samples"].toInt(), 680);
    const QJsonObject interval = o["interval"].toObject();
    EXPECT_EQ(interval["start"].toString(), "10:00:00");
    EXPECT_EQ(interval["end"].toString(), "10:05:40");
    EXPECT_EQ(interval["seconds"].toDouble(), 340.0);

    const QJsonObject rso2 = o["rso2"].toObject();
    EXPECT_EQ(keysOf(rso2), (QStringList{"baseline", "drop", "max", "mean", "min", "threshold", "valid"}));
    EXPECT_EQ(rso2["valid"].toInt(), 680);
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
    EXPECT_EQ(keysOf(event), (QStringList{"end", "nadir", "seconds", "start"}));
    EXPECT_EQ(event["start"].toString(), "10:05:00");
    EXPECT_EQ(event["end"].toString(), "10:05:30");
    EXPECT_EQ(event["seconds"].toDouble(), 30.0);
    EXPECT_EQ(event["nadir"].toDouble(), 45.0);

    const QJsonObject drop = rso2["drop"].toObject();
    EXPECT_EQ(drop["percent"].toDouble(), 20.0);
    EXPECT_NEAR(drop["level"].toDouble(), 48.0, 1e-5);
    EXPECT_NEAR(drop["areaPercentSeconds"].toDouble(), 90.0, 1e-3);

    for (const char* name : {"oxHb", "dxHb", "toHb"}) {
        const QJsonObject c = o[name].toObject();
        EXPECT_EQ(keysOf(c), (QStringList{"max", "mean", "min", "valid"})) << name;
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

    // No data in the baseline interval: no drop level.
    rso2 = json("DIP.VMR --baseline 1000-2000")["rso2"].toObject();
    EXPECT_TRUE(rso2["baseline"].isNull());
    EXPECT_TRUE(rso2["drop"].toObject()["level"].isNull());

    // A five-sample window either side rounds the dip's edges.
    rso2 = json("DIP.VMR --average 5")["rso2"].toObject();
    EXPECT_LT(rso2["threshold"].toObject()["seconds"].toDouble(), 30.0);
}

TEST_F(StatsCommand, TextIsAnAlignedTable) {
    const ToolRun r = stats("DIP.VMR --text");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("interval  10:00:00 - 10:05:40  (340.0 s, samples 0..680)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("rSO2           680   100.0%      45.00      60.00      58.68\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("below 50 %        50.00       30.0        150.0         2.50       1\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  10:05:00  10:05:30  0:05:00   0:05:30        30.0   45.00\n"), std::string::npos) << r.out;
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
    const Case cases[] = {
        {"DIP.VMR --threshold 150", "--threshold: '150' is not a number from 0 to 100"},
        {"DIP.VMR --drop -5", "--drop: '-5' is not a number from 0 to 100"},
        {"DIP.VMR --average 31", "--average: '31' is not an integer from 0 to 30"},
        {"DIP.VMR --average 1.5", "--average: '1.5' is not an integer from 0 to 30"},
        {"DIP.VMR --min-event x", "--min-event: 'x' is not a number of seconds from 0 to 86400"},
        {"DIP.VMR --baseline 300-100", "--baseline: '300-100' is not FROM-TO with 0 <= FROM < TO"},
        {"DIP.VMR --baseline 300", "--baseline: '300' is not FROM-TO"},
        {"DIP.VMR --start 9999999", "--start: '9999999' is not a sample index from 0 to 2419200"},
        {"DIP.VMR --start 50 --end 50", "--start (50) must be below --end (50)"},
        {"DIP.VMR --threshold", "--threshold needs a value"},
        {"DIP.VMR --bogus 1", "unknown option '--bogus'"},
        {"", "usage: nirs-vx31-tool stats FILE"},
        {"DIP.txt", "the extension must be vmr, VMR, csv or CSV"},
    };
    for (const Case& c : cases) {
        const ToolRun r = stats(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    const ToolRun missing = stats("NONE.VMR");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace vx31
