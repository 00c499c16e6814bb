// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool stats --dir, run as a user runs it over a small cohort:
// each recording's row is what stats FILE says of it, an unreadable file is
// a row with its error, and the table does not depend on --jobs.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <map>

#include "cohort/CohortFixture.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::runTool;
using testing::slurp;
using testing::tableRows;
using testing::TempDir;
using testing::ToolRun;

// Runs the tool on a cohort in a temporary folder and checks the files, messages and exit status
// it leaves. The fixture writes the cohort anew for each test, table() reads a written CSV back
// into rows keyed by column name, and stats() gives the JSON of one recording; expectCell and
// expectRso2Cells then hold the two against each other. Exit status 0 stands for a run without
// failures, 1 for a file that failed or an output that exists already, 2 for refused options. The
// tests without the fixture make a folder of their own.
class StatsDirCommand : public ::testing::Test {
protected:
    void SetUp() override { testing::writeCohort(dir); }
    // The table's rows as column name -> cell.
    std::vector<std::map<std::string, std::string>> table(const std::string& name) const {
        const auto rows = tableRows(slurp(dir.file(name)));
        std::vector<std::map<std::string, std::string>> out;
        // Row 0 is the header. An empty table has no rows, so the loop does not run and rows[0] is
        // not touched.
        for (size_t r = 1; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].size(), rows[0].size()) << "row " << r;
            std::map<std::string, std::string> m;
            // Bounded by both lengths, so a short row is not read past its end; the columns it
            // lacks are missing from the map, and at() then throws in the test that asks for them.
            for (size_t c = 0; c < rows[0].size() && c < rows[r].size(); ++c) m[rows[0][c]] = rows[r][c];
            out.push_back(m);
        }
        return out;
    }
    QJsonObject stats(const std::string& file, const std::string& options) const {
        const ToolRun r = runTool(dir, "stats '" + file + "' " + options);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(r.status, 0) << r.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    }
    TempDir dir;
};

// A cell against a JSON number: empty exactly where the JSON has null, else
// the same double (both are written from the same rounded text).
void expectCell(const std::map<std::string, std::string>& row, const std::string& column, const QJsonValue& v) {
    const auto it = row.find(column);
    ASSERT_NE(it, row.end()) << column;
    // A key the JSON lacks reads as undefined and not as null, so a misspelt key does not pass as
    // an empty cell: it goes on to the checks below and is compared as 0.
    if (v.isNull()) {
        EXPECT_EQ(it->second, "") << column;
        return;
    }
    // strtod gives 0 for an empty text, which would pass for a JSON 0.
    ASSERT_FALSE(it->second.empty()) << column;
    EXPECT_EQ(std::strtod(it->second.c_str(), nullptr), v.toDouble()) << column << " " << it->second;
}

void expectRso2Cells(const std::map<std::string, std::string>& row, const QJsonObject& rso2) {
    expectCell(row, "rso2_valid_percent", rso2["validPercent"]);
    expectCell(row, "baseline", rso2["baseline"]);
    expectCell(row, "rso2_min", rso2["min"]);
    expectCell(row, "rso2_mean", rso2["mean"]);
    expectCell(row, "rso2_max", rso2["max"]);
    // Both levels have the same fields in the JSON, and only the column names differ: the seconds
    // of drop go to below_drop_s and those of threshold to below_threshold_s, while the level
    // itself is in drop_level or threshold.
    for (const auto& [level, prefix] : {std::pair{"threshold", "below_threshold"}, std::pair{"drop", "below_drop"}}) {
        const QJsonObject l = rso2[level].toObject();
        expectCell(row, level == std::string("drop") ? "drop_level" : "threshold", l["level"]);
        expectCell(row, std::string(prefix) + "_s", l["seconds"]);
        expectCell(row, std::string(prefix) + "_area_pct_s", l["areaPercentSeconds"]);
        expectCell(row, std::string(prefix) + "_area_pct_min", l["areaPercentMinutes"]);
        expectCell(row, std::string(prefix) + "_events", l["events"]);
    }
}

TEST_F(StatsDirCommand, EveryRowIsWhatStatsFileSaysOfThatRecordingPhasesIncluded) {
    const std::string options = "--threshold 55 --drop 15 --min-event 10 --average 3";
    const ToolRun r = runTool(dir, "stats --dir in out.csv --recursive --phases --jobs 2 " + options);
    EXPECT_EQ(r.status, 1) << "broken.VMR cannot be read: " << r.err;
    const auto rows = table("out.csv");
    std::map<std::string, int> wholeRows;
    size_t k = 0;
    // k walks the table in step with the JSON: a recording's own row, then one row for each of its
    // phases in the JSON's order. A phase row too many is taken for a recording's own row and
    // fails on its phase cell; one too few makes the next recording's row stand in for it and
    // fails on the file name.
    while (k < rows.size()) {
        const auto& row = rows[k];
        if (!row.at("error").empty()) {
            ++k;
            continue;
        }
        const std::string file = row.at("file");
        SCOPED_TRACE(file);
        EXPECT_EQ(row.at("phase"), "") << "the recording's own row comes first";
        ++wholeRows[file];
        const QJsonObject j = stats("in/" + file, "--phases " + options);
        expectCell(row, "samples", j["samples"]);
        expectCell(row, "duration_s", j["interval"].toObject()["seconds"]);
        expectRso2Cells(row, j["rso2"].toObject());
        expectCell(row, "oxhb_mean", j["oxHb"].toObject()["mean"]);
        expectCell(row, "dxhb_mean", j["dxHb"].toObject()["mean"]);
        expectCell(row, "tohb_mean", j["toHb"].toObject()["mean"]);
        EXPECT_EQ(row.at("device_id"), "0000000012345");
        ++k;
        for (const QJsonValue& pv : j["phases"].toArray()) {
            const QJsonObject p = pv.toObject();
            // Keeps rows[k++] inside the table when phase rows of the last recording are missing.
            ASSERT_LT(k, rows.size());
            const auto& phase = rows[k++];
            EXPECT_EQ(phase.at("file"), file);
            EXPECT_EQ(phase.at("start"), row.at("start"));
            EXPECT_EQ(phase.at("phase"), p["name"].toString().toStdString());
            expectCell(phase, "phase_start_s", p["startSeconds"]);
            expectCell(phase, "phase_end_s", p["endSeconds"]);
            expectRso2Cells(phase, p["rso2"].toObject());
        }
    }
    // The loop sees only the rows that are there; this count finds a recording that is missing or
    // has two rows of its own.
    EXPECT_EQ(wholeRows, (std::map<std::string, int>{{"b night.VMR", 1}, {"dip.VMR", 1}, {"sub/c.VMR", 1}}));
    EXPECT_EQ(rows.front().at("file"), "b night.VMR") << "the rows are sorted by path";
    for (const auto& row : rows)
        if (row.at("file") == "dip.VMR") EXPECT_EQ(row.at("start"), "2009-12-31T23:58:00");
}

TEST_F(StatsDirCommand, AnUnreadableFileIsARowWithItsErrorAndTheCommandFails) {
    const ToolRun r = runTool(dir, "stats --dir in out.csv");
    EXPECT_EQ(r.status, 1);
    const auto rows = table("out.csv");
    ASSERT_EQ(rows.size(), 3u) << "b night, broken, dip; sub/ is a folder and not read without --recursive";
    EXPECT_EQ(rows[1].at("file"), "broken.VMR");
    EXPECT_EQ(rows[1].at("error"), "not a VX31 binary measurement file (no \"PZ48\" magic)");
    EXPECT_EQ(rows[1].at("samples"), "");
    EXPECT_NE(r.err.find("in/broken.VMR: not a VX31 binary measurement file"), std::string::npos) << r.err;
    // notes.txt and sub/ are skipped; dip.VMR.events.tsv belongs to dip.VMR.
    EXPECT_NE(r.err.find("nirs-vx31-tool: in: 2 converted, 2 skipped, 1 failed\n"), std::string::npos) << r.err;
}

// A cohort's baseline before a marker (say, induction): each recording's
// own, as stats FILE --baseline-marker finds it; one without the marker is
// a failed row, never a row with the default baseline passed off as asked.
TEST_F(StatsDirCommand, ABaselineMarkerIsEachRecordingsOwnOrItsRowFails) {
    // bypass is a marker of dip.VMR alone, so b night.VMR fails for want of it and broken.VMR
    // because it cannot be read.
    const ToolRun r = runTool(dir, "stats --dir in out.csv --baseline-marker bypass --drop 5");
    EXPECT_EQ(r.status, 1) << r.err;
    const auto rows = table("out.csv");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("file"), "b night.VMR");
    EXPECT_EQ(rows[0].at("error"), "no marker is labelled 'bypass'");
    EXPECT_EQ(rows[0].at("baseline"), "");
    EXPECT_EQ(rows[2].at("file"), "dip.VMR");
    EXPECT_EQ(rows[2].at("error"), "");
    const QJsonObject j = stats("in/dip.VMR", "--baseline-marker bypass --drop 5");
    expectRso2Cells(rows[2], j["rso2"].toObject());
    // expectRso2Cells accepts an empty cell against a JSON null, so it would pass if neither had a
    // baseline; this line asks for a figure.
    EXPECT_FALSE(rows[2].at("baseline").empty());
}

TEST_F(StatsDirCommand, OneWorkerOrSeveralWriteTheSameBytes) {
    ASSERT_EQ(runTool(dir, "stats --dir in one.csv --recursive --phases --jobs 1").status, 1);
    ASSERT_EQ(runTool(dir, "stats --dir in two.csv --recursive --phases --jobs 2").status, 1);
    // Five workers for four recordings: more than there are files to give out.
    ASSERT_EQ(runTool(dir, "stats --dir in five.csv --recursive --phases --jobs 5").status, 1);
    EXPECT_EQ(slurp(dir.file("one.csv")), slurp(dir.file("two.csv")));
    EXPECT_EQ(slurp(dir.file("one.csv")), slurp(dir.file("five.csv")));
}

TEST_F(StatsDirCommand, AnExistingTableIsNeverReplacedAndTsvGetsTabs) {
    dir.write("out.csv", std::string("mine\n"));
    const ToolRun r = runTool(dir, "stats --dir in out.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("out.csv: exists already; not replaced"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(dir.file("out.csv")), "mine\n");

    std::filesystem::remove(dir.file("in/broken.VMR"));
    EXPECT_EQ(runTool(dir, "stats --dir in out.TSV").status, 0);
    // Split at tabs, the first cell is "file" only if the table really has tabs; with commas it
    // would be the whole header line.
    const auto rows = tableRows(slurp(dir.file("out.TSV")), '\t');
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].front(), "file");
    EXPECT_EQ(rows[0].back(), "error");
}

// The table says what its figures mean beside it: NAME.settings.EXT with the
// options as used (a baseline marker instead of the interval), never
// replacing a file there, which is told before the folder is read.
TEST_F(StatsDirCommand, TheSettingsGoBesideTheTableAndAreNeverReplaced) {
    std::filesystem::remove(dir.file("in/broken.VMR"));
    // An average of 0 is written as 1, the value in use, and the options not given appear with
    // their defaults: drop 20, shortest event 15 s, baseline 0 to 300 s.
    ASSERT_EQ(runTool(dir, "stats --dir in out.tsv --average 0 --threshold 62.5 --bridge 0").status, 0);
    EXPECT_EQ(slurp(dir.file("out.settings.tsv")),
              "key\tvalue\naverage\t1\nthreshold_percent\t62.5\ndrop_percent\t20\nmin_event_s\t15\n"
              "bridge_s\t0\nbaseline_from_s\t0\nbaseline_to_s\t300\nbaseline_marker\t\n");
    // A name without an extension gets .settings.csv. Neither recording left has a marker labelled
    // start, so the status is 1, yet the settings are written.
    ASSERT_EQ(runTool(dir, "stats --dir in named --average 7 --baseline-marker start").status, 1);
    const std::string named = slurp(dir.file("named.settings.csv"));
    EXPECT_NE(named.find("\naverage,7\n"), std::string::npos) << named;
    EXPECT_NE(named.find("\nbaseline_from_s,\nbaseline_to_s,\nbaseline_marker,start\n"), std::string::npos) << named;

    dir.write("taken.settings.csv", std::string("mine\n"));
    // taken.csv itself is free, so the refusal can only come from the settings' name, and no table
    // may be left without its settings.
    const ToolRun r = runTool(dir, "stats --dir in taken.csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("taken.settings.csv: exists already; not replaced"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("taken.csv")));
    EXPECT_EQ(slurp(dir.file("taken.settings.csv")), "mine\n");
}

TEST_F(StatsDirCommand, OptionsOfOneFileAreRefusedWithAFolder) {
    // Three calls with a folder, two with one file: --start and --text belong to one recording, a
    // folder needs a table to write to, and --jobs and an output name need --dir. Status 2 sets a
    // refused call apart from a run with failures, which gives 1.
    for (const char* args : {"stats --dir in out.csv --start 3", "stats --dir in out.csv --text", "stats --dir in",
                             "stats in/dip.VMR --jobs 2", "stats in/dip.VMR extra.csv"}) {
        const ToolRun r = runTool(dir, args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.csv")));
}

// Without a terminal the progress is a line per 100 files, so that a log of
// a thousand recordings stays short.
// Two point markers at one time, and one at the very end, opened no phase
// and lost their rows; an empty phase's share printed 0 where the README
// promises nothing for what cannot be computed.
TEST(StatsDirPhases, EveryPointMarkerKeepsItsRowAndAnEmptyPhasesShareIsEmpty) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("in"));
    // 0.25 hours are 900 s, so the marker at 900 lies on the very end. The phases are start from 0
    // to 300 s, A from 300 to 300, B from 300 to 900 and end from 900 to 900.
    ASSERT_EQ(runTool(dir, "synth in/a.VMR --hours 0.25 --seed 2").status, 0);
    dir.write("in/a.VMR.events.tsv",
              "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n"
              "300\t0\tA\t-\t0\tn/a\n300\t0\tB\t-\t0\tn/a\n900\t0\tend\t-\t0\tn/a\n");
    const ToolRun r = runTool(dir, "stats --dir in out.csv --phases");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = tableRows(slurp(dir.file("out.csv")));
    ASSERT_EQ(rows.size(), 1u + 1 + 4) << "header, the recording, start, A, B, end";
    // If a column were missing, its index would stay 0 and the checks below would read the file
    // name and fail.
    size_t phase = 0, share = 0;
    for (size_t c = 0; c < rows[0].size(); ++c) {
        if (rows[0][c] == "phase") phase = c;
        if (rows[0][c] == "rso2_valid_percent") share = c;
    }
    EXPECT_EQ(rows[3][phase], "A");
    EXPECT_EQ(rows[3][share], "") << "A lasts no time: a share of nothing";
    EXPECT_EQ(rows[5][phase], "end");
    EXPECT_EQ(rows[5][share], "");
    EXPECT_EQ(rows[4][share], "100");
    const ToolRun one = runTool(dir, "stats in/a.VMR --phases");
    const QJsonArray phases = QJsonDocument::fromJson(QByteArray::fromStdString(one.out)).object()["phases"].toArray();
    // Index 1 is A, after the start phase; its share is null here where the table leaves the cell
    // empty.
    ASSERT_EQ(phases.size(), 4);
    EXPECT_TRUE(phases[1].toObject()["rso2"].toObject()["validPercent"].isNull());
}

// A file cut short (a card pulled mid-copy) was counted as a whole
// recording: info, stats and the folder table now say so, with the numbers,
// while whole recordings keep "complete": true and an empty warning.
TEST_F(StatsDirCommand, ACutRecordingIsToldIncompleteEverywhere) {
    std::vector<uint8_t> bytes = dir.read("in/sub/c.VMR");
    // 32 bytes, then 310 records of 16 bytes and 5 bytes of the next: 4997 bytes in all, read as
    // 310 samples with 5 trailing bytes.
    bytes.resize(32 + 310 * 16 + 5);
    dir.write("in/cut.VMR", bytes);

    const ToolRun info = runTool(dir, "info in/cut.VMR");
    ASSERT_EQ(info.status, 0) << info.err;
    const QJsonObject i = QJsonDocument::fromJson(QByteArray::fromStdString(info.out)).object();
    EXPECT_EQ(i["complete"], QJsonValue(false));
    const QJsonObject numbers = i["incomplete"].toObject();
    EXPECT_EQ(numbers["expectedHalfSeconds"].toInt(), i["durationHalfSeconds"].toInt());
    EXPECT_EQ(numbers["samples"].toInt(), 310);
    EXPECT_EQ(numbers["trailingBytes"].toInt(), 5);

    const QJsonObject cut = stats("in/cut.VMR", "");
    EXPECT_EQ(cut["complete"], QJsonValue(false));
    EXPECT_EQ(cut["incomplete"].toObject(), numbers);
    const QJsonObject whole = stats("in/sub/c.VMR", "");
    EXPECT_EQ(whole["complete"], QJsonValue(true));
    EXPECT_FALSE(whole.contains("incomplete"));

    const std::string warning = "incomplete: 310 samples of " + std::to_string(numbers["expectedHalfSeconds"].toInt()) +
                                " half-seconds; 5 bytes past the last whole record";
    const ToolRun text = runTool(dir, "stats in/cut.VMR --text");
    EXPECT_NE(text.out.find("\nwarning   " + warning + "\n"), std::string::npos) << text.out;
    EXPECT_EQ(runTool(dir, "stats in/sub/c.VMR --text").out.find("warning"), std::string::npos);

    runTool(dir, "stats --dir in out.csv --recursive --phases");
    const auto rows = table("out.csv");
    // Read again as plain rows, since the map in table() sorts the columns by name and loses their
    // order.
    const auto header = tableRows(slurp(dir.file("out.csv"))).front();
    ASSERT_GE(header.size(), 2u);
    EXPECT_EQ(header[header.size() - 2], "warning");
    EXPECT_EQ(header.back(), "error");
    int warned = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at("file"));
        if (row.at("file") == "cut.VMR") {
            EXPECT_EQ(row.at("warning"), warning);
            EXPECT_EQ(row.at("samples"), "310");
            ++warned;
        } else {
            EXPECT_EQ(row.at("warning"), "");
        }
    }
    EXPECT_EQ(warned, 2) << "the row of the whole recording and that of its one phase";
}

TEST(StatsDirProgress, WithoutATerminalEveryHundredFilesMakeALine) {
    TempDir dir;
    testing::BinaryBuilder b;
    b.stamp(0x10, 0x00, 0x00);
    std::filesystem::create_directory(dir.file("in"));
    for (int k = 0; k < 250; ++k) dir.write("in/m" + std::to_string(1000 + k) + ".VMR", b.bytes);
    const ToolRun r = runTool(dir, "stats --dir in out.csv --jobs 2");
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole error output is compared, so a progress line at 250 or one from each worker would
    // fail.
    EXPECT_EQ(r.err,
              "nirs-vx31-tool: 100/250 files\n"
              "nirs-vx31-tool: 200/250 files\n"
              "nirs-vx31-tool: in: 250 converted, 0 skipped, 0 failed\n");
    EXPECT_EQ(testing::tableRows(slurp(dir.file("out.csv"))).size(), 251u);
}

TEST(TableCommand, AFolderBecomesATableEachAndTheFailuresAreCounted) {
    TempDir dir;
    testing::writeCohort(dir);
    const ToolRun r = runTool(dir, "table --dir in out --average 2");
    EXPECT_EQ(r.status, 1) << "broken.VMR: " << r.err;
    EXPECT_NE(r.err.find("nirs-vx31-tool: in: 2 converted, 2 skipped, 1 failed\n"), std::string::npos) << r.err;
    const auto dip = tableRows(slurp(dir.file("out/dip.csv")));
    // The header and 680 samples: dipRecording writes 1 stamped record and then 599, 60 and 20
    // plain ones. Averaging does not change the number of rows.
    ASSERT_EQ(dip.size(), 681u);
    EXPECT_EQ(dip[0].back(), "event");
    EXPECT_EQ(tableRows(slurp(dir.file("out/b night.csv")))[0].size(), 6u) << "no markers, no event column";
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/broken.csv")));
}

}  // namespace
}  // namespace vx31
