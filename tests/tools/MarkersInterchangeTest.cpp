// SPDX-License-Identifier: Apache-2.0
// The markers with the tool as a user works with them: added by hand, read
// by pandas, split into phases whose figures numpy computes alike, exported
// to EDF+ where MNE-Python reads them, imported back from the export or
// from another events file, and the baseline taken before a marker.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataTestSupport.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::runTool;
using testing::slurp;
using testing::TempDir;
using testing::ToolRun;

constexpr const char* kPython = "/usr/bin/python3";

bool pythonHas(const char* modules) {
    return std::system((std::string(kPython) + " -c 'import " + modules + "' >/dev/null 2>&1").c_str()) == 0;
}

// An hour from 13:17:33 with a pause and a restart, 3960 s on the clock
// (the synthesizer's seed 3), and three markers: a point at 600 s, an interval 1200-1500 s with a
// note, and an excluded interval 2000-2060 s.
class MarkersInterchange : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(tool("synth a.VMR --hours 1 --seed 3 --pauses 1 --restarts 1").status, 0);
        for (const char* add : {"--add 600 麻酔導入", "--add 1200 人工心肺開始 --duration 300 --note 'pump: on'",
                                "--add 2000 アーチファクト --duration 60 --exclude"}) {
            const ToolRun r = tool(std::string("markers a.VMR ") + add);
            ASSERT_EQ(r.status, 0) << r.err;
        }
        events = slurp(dir.file("a.VMR.events.tsv"));
    }
    ToolRun tool(const std::string& args) const { return runTool(dir, args); }
    // `to` saved as a copy of the measurement without its markers.
    void copyMeasurement(const std::string& to) const { std::filesystem::copy_file(dir.file("a.VMR"), dir.file(to)); }
    ToolRun toFile(const std::string& args, const std::string& file) const {
        const ToolRun r = tool(args);
        dir.write(file, std::vector<uint8_t>(r.out.begin(), r.out.end()));
        return r;
    }
    TempDir dir;
    std::string events;
};

TEST_F(MarkersInterchange, PandasNumpyAndMneSeeWhatTheToolSays) {
    if (!pythonHas("pandas, numpy, mne"))
        GTEST_SKIP() << "pandas, numpy or MNE-Python is missing for " << kPython
                     << " (Debian: python3-pandas python3-mne)";
    ASSERT_EQ(toFile("dump a.VMR", "a.dump").status, 0);
    ASSERT_EQ(toFile("stats a.VMR --phases --threshold 70 --drop 5", "a.json").status, 0);
    ASSERT_EQ(tool("edf a.VMR a.edf").status, 0);
    const std::string out = dir.path() + ".check";
    const int status = std::system(("cd '" + dir.path() + "' && " + kPython +
                                    " '" VX31_SOURCE_DIR
                                    "/tests/tools/markers_check.py' a.dump a.VMR.events.tsv a.json a.edf 70 5 >'" +
                                    out + "' 2>&1")
                                       .c_str());
    const std::string said = slurp(out);
    std::filesystem::remove(out);
    ASSERT_EQ(status, 0) << said;
    EXPECT_NE(said.find("pandas 3 markers\n"), std::string::npos) << said;
    for (const char* phase : {"phase start 0-600: threshold ", "phase 麻酔導入 600-", "phase 人工心肺開始 1200-1500: "})
        EXPECT_NE(said.find(phase), std::string::npos) << said;
    EXPECT_EQ(said.find("threshold 0 s, drop 0 s"), std::string::npos) << "each phase has time below a level\n" << said;
    EXPECT_NE(said.find("mne 600 0 麻酔導入\nmne 1200 300 人工心肺開始: pump: on\nmne 2000 60 BAD アーチファクト\n"),
              std::string::npos)
        << said;
}

// Export, import into a copy without markers: the same events file; the
// same import again adds nothing and leaves the file as it was.
TEST_F(MarkersInterchange, ExportThenImportGivesTheSameMarkers) {
    ASSERT_EQ(tool("edf a.VMR a.edf").status, 0);
    copyMeasurement("b.VMR");
    ToolRun r = tool("markers b.VMR --import a.edf");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("a.edf: 3 markers imported, 0 already listed, "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("annotations of the export's own left out"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(dir.file("b.VMR.events.tsv")), events);
    EXPECT_EQ(r.out, events) << "the list after the import";

    r = tool("markers b.VMR --import a.edf");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("0 markers imported, 3 already listed"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.VMR.events.tsv~"))) << "nothing to save, nothing replaced";

    // Another events file is read as it is.
    copyMeasurement("c.VMR");
    r = tool("markers c.VMR --import a.VMR.events.tsv --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir.file("c.VMR.events.tsv")), events);
    EXPECT_NE(r.out.find("\"label\": \"アーチファクト\""), std::string::npos) << r.out;
}

// A file whose markers do not fit this recording (another day, another
// recording) is refused as a whole and named; nothing is saved.
TEST_F(MarkersInterchange, MarkersOutsideTheRecordingRefuseTheImport) {
    const std::string late =
        "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n"
        "100\t0\tfits\t13:19:13\t0\tn/a\n"
        "3900\t100\ttoo long\t14:22:33\t0\tn/a\n";
    dir.write("late.tsv", std::vector<uint8_t>(late.begin(), late.end()));
    ToolRun r = tool("markers a.VMR --import late.tsv");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("late.tsv: 1 of its markers lie outside the recording (0 to 3960 s, to 14:23:33)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("  3900 s to 4000 s 'too long'"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(dir.file("a.VMR.events.tsv")), events);

    // The export's header dated a day later: every marker is a day off.
    ASSERT_EQ(tool("edf a.VMR a.edf").status, 0);
    std::string edf = slurp(dir.file("a.edf"));
    ASSERT_EQ(edf.substr(168, 8), "01.04.23");
    edf.replace(168, 8, "02.04.23");
    copyMeasurement("b.VMR");
    dir.write("a.edf", std::vector<uint8_t>(edf.begin(), edf.end()));
    r = tool("markers b.VMR --import a.edf");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("3 of its markers lie outside the recording"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("  87000 s '麻酔導入'"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.VMR.events.tsv")));

    // Neither EDF+ nor an events file.
    dir.write("notes.txt", "induction at ten\n");
    r = tool("markers a.VMR --import notes.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("notes.txt: neither EDF+ nor an events file: line 1:"), std::string::npos) << r.err;
    r = tool("markers a.VMR --import a.edf --remove 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(slurp(dir.file("a.VMR.events.tsv")), events);
}

TEST_F(MarkersInterchange, BaselineBeforeAMarker) {
    const ToolRun byMarker = tool("stats a.VMR --baseline-marker 麻酔導入");
    const ToolRun byHand = tool("stats a.VMR --baseline 300-600");
    ASSERT_EQ(byMarker.status, 0) << byMarker.err;
    ASSERT_EQ(byHand.status, 0) << byHand.err;
    EXPECT_NE(byMarker.out.find("\"from\": 300,\n      \"to\": 600,\n      \"marker\": \"麻酔導入\""),
              std::string::npos)
        << byMarker.out;
    const auto rso2 = [](const std::string& json) { return json.substr(json.find("\"rso2\"")); };
    EXPECT_EQ(rso2(byMarker.out), rso2(byHand.out)) << "the same baseline and everything derived from it";
    EXPECT_NE(tool("stats a.VMR --baseline-marker 麻酔導入 --text")
                  .out.find("(elapsed 300-600 s, before the first marker 麻酔導入)"),
              std::string::npos);

    ToolRun r = tool("stats a.VMR --baseline-marker 麻酔");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("a.VMR: no marker is labelled '麻酔' (see markers)"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    r = tool("stats a.VMR --baseline-marker 麻酔導入 --baseline 0-300");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--baseline and --baseline-marker cannot be given together"), std::string::npos) << r.err;
}

// The export writes the markers beside the measurement; a malformed events
// file stops it, and without markers the bytes are those of the export
// before markers existed.
TEST_F(MarkersInterchange, TheExportAndItsEventsFile) {
    const std::string bad = "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\nsoon\t0\tA\t\t0\tn/a\n";
    copyMeasurement("b.VMR");
    dir.write("b.VMR.events.tsv", std::vector<uint8_t>(bad.begin(), bad.end()));
    ToolRun r = tool("edf b.VMR b.edf");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("b.VMR: its markers: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("b.VMR.events.tsv line 2"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.edf")));

    ASSERT_EQ(tool("synth plain.VMR --hours 26 --seed 5 --pauses 2 --restarts 4 --midnight").status, 0);
    ASSERT_EQ(tool("edf plain.VMR plain.edf").status, 0);
    const int status =
        std::system(("cd '" + dir.path() + "' && sha256sum plain.edf >'" + dir.path() + ".sum'").c_str());
    const std::string sum = slurp(dir.path() + ".sum");
    std::filesystem::remove(dir.path() + ".sum");
    ASSERT_EQ(status, 0);
    // The header's prefiltering fields say "none" (the raw values); every
    // other byte is as before they did.
    EXPECT_EQ(sum, "df96611d3ff7ddfc396548287c064d40bfffb41c0d91401f613f8013bdacaf01  plain.edf\n")
        << "the export of a file without markers changed";
}

}  // namespace
}  // namespace vx31
