// SPDX-License-Identifier: Apache-2.0
// `markers --add` read by the same rule as the viewer's dialog (the shared
// table), an export of whatever was accepted imported back, writers that
// meet on one events file keeping every marker, and a list of a million
// markers printed as JSON without a JSON tree of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "data/DataTestSupport.h"
#include "markers/MarkerFile.h"
#include "markers/MarkerSession.h"
#include "platform/testing/ScriptedServices.h"
#include "support/FuseImage.h"
#include "support/MarkerInputCases.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::BinaryBuilder;
using testing::runTool;
using testing::slurp;
using testing::TempDir;
using testing::ToolRun;

// The shell's single quotes around an argument.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The table's recording: 600 s from 23:55:00.
std::vector<uint8_t> tableMeasurement() {
    BinaryBuilder b;
    b.stamp(0x23, 0x55, 0x00);
    for (int k = 1; k < 1200; ++k) b.plain(0.6f);
    return b.bytes;
}

std::vector<Marker> markersIn(const std::string& path) {
    const ParsedMarkers p = parseMarkerFile(slurp(path));
    EXPECT_FALSE(p.problem) << p.problem->message;
    return p.markers;
}

std::string addArgs(const testing::MarkerInputCase& c) {
    std::string args = "--add " + quoted(c.time) + " " + quoted(c.label);
    if (!c.duration.empty()) args += " --duration " + quoted(c.duration);
    if (c.exclude) args += " --exclude";
    if (!c.note.empty()) args += " --note " + quoted(c.note);
    return args;
}

// The tool took an interval ending past the recording, and refused
// hh:mm:ss.5 that the dialog took: each row as the dialog's test reads it.
TEST(MarkersEntry, AddReadsEveryTypedMarkerAsTheDialogDoes) {
    TempDir dir;
    dir.write("M.VMR", tableMeasurement());
    for (const testing::MarkerInputCase& c : testing::markerInputCases()) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.file("M.VMR.events.tsv"));
        const ToolRun r = runTool(dir, "markers M.VMR " + addArgs(c));
        if (const auto expected = c.marker()) {
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(markersIn(dir.file("M.VMR.events.tsv")), std::vector<Marker>{*expected});
        } else {
            EXPECT_EQ(r.status, 2) << "a usage slip";
            EXPECT_NE(r.err.find(c.toolSays), std::string::npos) << r.err;
            EXPECT_FALSE(std::filesystem::exists(dir.file("M.VMR.events.tsv")));
        }
    }
}

// An export's annotations of an interval ending after the recording made
// the import of that very export refuse the whole file: whatever --add
// accepts is exported and imported back as it was.
TEST(MarkersEntry, AnExportOfAcceptedMarkersImportsBack) {
    TempDir dir;
    dir.write("M.VMR", tableMeasurement());
    dir.write("N.VMR", tableMeasurement());
    std::vector<Marker> accepted;
    for (const testing::MarkerInputCase& c : testing::markerInputCases()) {
        const auto m = c.marker();
        if (!m) continue;
        if (std::find(accepted.begin(), accepted.end(), *m) != accepted.end()) continue;
        const ToolRun r = runTool(dir, "markers M.VMR " + addArgs(c));
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        accepted.push_back(*m);
    }
    ASSERT_EQ(runTool(dir, "edf M.VMR M.edf").status, 0);
    const ToolRun r = runTool(dir, "markers N.VMR --import M.edf");
    ASSERT_EQ(r.status, 0) << r.err;
    // Every marker comes back with its time, label and exclusion; a note
    // whose text passes what EDFlib reads of an annotation (512 bytes)
    // comes back cut, ending in "…".
    const std::vector<Marker> sent = markersIn(dir.file("M.VMR.events.tsv"));
    const std::vector<Marker> back = markersIn(dir.file("N.VMR.events.tsv"));
    ASSERT_EQ(back.size(), sent.size());
    int cut = 0;
    for (size_t k = 0; k < sent.size(); ++k) {
        SCOPED_TRACE(sent[k].label.substr(0, 20));
        EXPECT_EQ(back[k].onsetHalfSeconds, sent[k].onsetHalfSeconds);
        EXPECT_EQ(back[k].durationHalfSeconds, sent[k].durationHalfSeconds);
        EXPECT_EQ(back[k].label, sent[k].label);
        EXPECT_EQ(back[k].exclude, sent[k].exclude);
        if (back[k].note == sent[k].note) continue;
        ++cut;
        const std::string ellipsis = "\u2026";
        ASSERT_GT(back[k].note.size(), ellipsis.size());
        EXPECT_EQ(back[k].note.substr(back[k].note.size() - ellipsis.size()), ellipsis);
        EXPECT_EQ(sent[k].note.rfind(back[k].note.substr(0, back[k].note.size() - ellipsis.size()), 0), 0u);
    }
    EXPECT_EQ(cut, 1) << "the note of 1000 characters";
    // Imported again, nothing is added: onset, duration and label match.
    const ToolRun again = runTool(dir, "markers N.VMR --import M.edf");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(markersIn(dir.file("N.VMR.events.tsv")), back);
}

// An import took what --add refuses: an excluded point (an EDF+ "BAD"
// annotation without duration), a label of megabytes that made the events
// file too large for every later command. Refused, named, nothing changed.
TEST(MarkersEntry, AnImportRefusesWhatAddRefusesAndNamesIt) {
    TempDir dir;
    dir.write("M.VMR", tableMeasurement());
    ASSERT_EQ(runTool(dir, "markers M.VMR --add 10 kept").status, 0);
    const std::string before = slurp(dir.file("M.VMR.events.tsv"));
    const std::string header = "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n";
    struct Case {
        const char* what;
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {"an excluded point", header + "20\t0\tBAD\t\t1\tn/a\n",
         "20 s 'BAD': only an interval can be excluded from the statistics"},
        {"a label of two megabytes", header + "20\t0\t" + std::string(2 << 20, 'x') + "\t\t0\tn/a\n",
         "line 2: trial_type (the label) is longer than 1000 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("X.tsv", std::vector<uint8_t>(c.file.begin(), c.file.end()));
        const ToolRun r = runTool(dir, "markers M.VMR --import X.tsv");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 400);
        EXPECT_LT(r.err.size(), 2000u) << "the message names the marker, it does not repeat it";
        EXPECT_EQ(slurp(dir.file("M.VMR.events.tsv")), before);
    }
}

// Two add loops on one events file lost 72 of 300 markers, an add loop
// beside a remove loop lost some and doubled another: every run exited 0.
// Here two add loops and a remove loop meet; each run must keep what the
// others wrote.
void expectWritersKeepEveryMarker(const std::string& folder, const std::string& note) {
    SCOPED_TRACE(note);
    const std::vector<uint8_t> bytes = tableMeasurement();
    std::ofstream(folder + "/M.VMR", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // 300 markers to be removed, all before any added one.
    std::vector<Marker> old;
    for (int k = 0; k < 300; ++k) old.push_back({k, 0, "old" + std::to_string(k), false, ""});
    std::ofstream(folder + "/M.VMR.events.tsv", std::ios::binary) << formatMarkerFile(old, 0);

    const std::string tool = quoted(VX31_TOOL_PATH);
    auto loop = [&](const std::string& body, const std::string& failures) {
        return "(for i in $(seq 1 300); do " + body + " >/dev/null 2>>" + failures + ".err || echo $i >>" + failures +
               "; done) &";
    };
    const std::string script = "cd " + quoted(folder) + " || exit 1; export QT_QPA_PLATFORM=offscreen; " +
                               loop(tool + " markers M.VMR --add $((150 + i)) a$i", "a.failed") + " " +
                               loop(tool + " markers M.VMR --add $((150 + i)) c$i", "c.failed") + " " +
                               loop(tool + " markers M.VMR --remove 1", "r.failed") + " wait";
    ASSERT_EQ(std::system(script.c_str()), 0);
    for (const char* f : {"a.failed", "c.failed", "r.failed"})
        EXPECT_EQ(slurp(folder + "/" + f), "") << f << ": " << slurp(folder + "/" + f + ".err");

    std::multiset<std::string> labels;
    for (const Marker& m : markersIn(folder + "/M.VMR.events.tsv")) labels.insert(m.label);
    std::multiset<std::string> expected;
    for (int i = 1; i <= 300; ++i) expected.insert({"a" + std::to_string(i), "c" + std::to_string(i)});
    EXPECT_EQ(labels.size(), 600u);
    std::string missing, extra;
    for (const std::string& l : expected)
        if (!labels.count(l)) missing += l + " ";
    for (const std::string& l : labels)
        if (labels.count(l) != expected.count(l)) extra += l + " ";
    EXPECT_EQ(missing, "") << "every marker added is kept";
    EXPECT_EQ(extra, "") << "no marker doubled, every old one removed";
}

TEST(MarkersEntry, ToolRunsChangingOneFileAtOnceKeepEveryMarker) {
    TempDir dir;
    expectWritersKeepEveryMarker(dir.path(), "a local folder: the lock");
}

TEST(MarkersEntry, ToolRunsOnFatThroughFuseKeepEveryMarker) {
    testing::FuseImage image(testing::FuseKind::Fat, 32);
    if (!image.mounted()) GTEST_SKIP() << image.skipReason();
    expectWritersKeepEveryMarker(image.path(), "FAT through FUSE");
}

// The viewer open and the tool adding at the same time: the viewer's own
// adds and deletes are made on top of the tool's, and the tool's on top of
// the viewer's.
void expectSessionAndToolKeepEveryMarker(const std::string& folder, const std::string& note) {
    SCOPED_TRACE(note);
    const std::vector<uint8_t> bytes = tableMeasurement();
    std::ofstream(folder + "/M.VMR", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::vector<Marker> old;
    for (int k = 0; k < 300; ++k) old.push_back({k, 0, "old" + std::to_string(k), false, ""});
    std::ofstream(folder + "/M.VMR.events.tsv", std::ios::binary) << formatMarkerFile(old, 0);

    const std::string script = "cd " + quoted(folder) +
                               " || exit 1; export QT_QPA_PLATFORM=offscreen; for i in $(seq 1 300); do " +
                               quoted(VX31_TOOL_PATH) +
                               " markers M.VMR --add $((150 + i)) t$i >/dev/null 2>>t.err || echo $i >>t.failed; done";
    std::thread toolLoop([&] { std::system(script.c_str()); });
    ScriptedServices files;
    MarkerSession session;
    session.open(files, std::filesystem::path(folder + "/M.VMR").u16string(), 0);
    int failed = 0;
    const auto never = [](MarkerSession::Overwrite) { return false; };
    for (int i = 1; i <= 300; ++i) {
        failed += !session.change(files, {std::nullopt, Marker{450 + i, 0, "s" + std::to_string(i), false, ""}}, never)
                       .changed;
        failed += !session.change(files, {old[static_cast<size_t>(i - 1)], std::nullopt}, never).changed;
    }
    toolLoop.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(slurp(folder + "/t.failed"), "") << slurp(folder + "/t.err");
    std::multiset<std::string> labels, expected;
    for (const Marker& m : markersIn(folder + "/M.VMR.events.tsv")) labels.insert(m.label);
    for (int i = 1; i <= 300; ++i) expected.insert({"t" + std::to_string(i), "s" + std::to_string(i)});
    EXPECT_TRUE(labels == expected) << labels.size() << " markers";
}

TEST(MarkersEntry, TheViewersSessionAndTheToolChangingOneFileKeepEveryMarker) {
    TempDir dir;
    expectSessionAndToolKeepEveryMarker(dir.path(), "a local folder: the lock");
}

TEST(MarkersEntry, TheViewersSessionAndTheToolOnFatThroughFuseKeepEveryMarker) {
    testing::FuseImage image(testing::FuseKind::Fat, 32);
    if (!image.mounted()) GTEST_SKIP() << image.skipReason();
    expectSessionAndToolKeepEveryMarker(image.path(), "FAT through FUSE");
}

// --json built a JSON tree of the whole list: 10^6 point markers (14 MB)
// took 1.19 GB. Printed marker by marker it fits well under 600 MB of
// address space.
TEST(MarkersEntry, AMillionMarkersArePrintedAsJsonWithinABoundedMemory) {
    TempDir dir;
    dir.write("M.VMR", tableMeasurement());
    {
        std::ofstream out(dir.file("M.VMR.events.tsv"), std::ios::binary);
        out << "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n";
        for (int k = 0; k < 1000000; ++k) out << k % 600 << "\t0\tA\t\t0\t\n";
    }
    const ToolRun r = runTool(dir, "markers M.VMR --json", "ulimit -v 600000;");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& json = r.out;
    EXPECT_TRUE(json.starts_with("{\n  \"file\": \"M.VMR\",\n  \"markers\": [\n    {\n      \"index\": 1,"));
    EXPECT_NE(json.find("\"index\": 1000000,\n      \"onset\": 599,"), std::string::npos);
    EXPECT_TRUE(json.ends_with("\"note\": \"\"\n    }\n  ]\n}\n"));
}

}  // namespace
}  // namespace vx31
