// SPDX-License-Identifier: Apache-2.0
// Every command that writes a file, run as a user runs it, on every kind of
// medium (hard links refused as on FAT, the exclusive rename refused too)
// and against the faults that lose data: a name taken or planted as a link,
// a file size limit. And the command-line conventions of both programs.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "data/DataTestSupport.h"
#include "platform/NewFile.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;
using testing::BinaryBuilder;
using testing::runTool;
using testing::slurp;
using testing::TempDir;
using testing::ToolRun;

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Writer {
    const char* name;
    const char* args;  // OUT stands for the output's name
    const char* out;
};
const Writer kWriters[] = {
    {"synth", "synth OUT --hours 0.05 --seed 3 --restarts 1", "new.VMR"},
    {"csv", "csv in.VMR OUT", "new.csv"},
    {"render", "render in.VMR OUT --screen 800x600 --show oxHb,rSO2", "new.png"},
    {"print", "print in.VMR OUT --dpi 100", "new.pdf"},
};

// The media the writer meets, played by the preloaded shim.
struct Medium {
    const char* name;
    std::string prefix;
};
const Medium kMedia[] = {
    {"local disk", ""},
    {"no links (FAT)", "LD_PRELOAD='" VX31_SHIM_PATH "' VX31_REFUSE=link"},
    {"no links, no exclusive rename", "LD_PRELOAD='" VX31_SHIM_PATH "' VX31_REFUSE=link,rename"},
};

std::string argsFor(const Writer& w, const std::string& out) {
    return std::regex_replace(w.args, std::regex("OUT"), "'" + out + "'");
}

// A PDF names the moment it was made; the rest must be the same.
std::string comparable(const Writer& w, const std::string& bytes) {
    if (std::string(w.name) != "print") return bytes;
    return std::regex_replace(bytes, std::regex("/CreationDate \\([^)]*\\)"), "");
}

class WritersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(runTool(dir, "synth in.VMR --hours 0.1 --seed 1 --pauses 1").status, 0); }
    TempDir dir;
};

TEST_F(WritersTest, EveryWriterGivesTheSameFileOnEveryMediumAndNeverReplacesIt) {
    for (const Writer& w : kWriters) {
        std::string first;
        for (const Medium& m : kMedia) {
            SCOPED_TRACE(std::string(w.name) + " on " + m.name);
            const ToolRun r = runTool(dir, argsFor(w, w.out), m.prefix);
            ASSERT_EQ(r.status, 0) << r.err;
            const std::string bytes = slurp(dir.file(w.out));
            ASSERT_FALSE(bytes.empty());
            if (first.empty()) first = bytes;
            EXPECT_EQ(comparable(w, bytes), comparable(w, first)) << "the medium changed the bytes";

            const ToolRun again = runTool(dir, argsFor(w, w.out), m.prefix);
            EXPECT_EQ(again.status, 1);
            EXPECT_NE(again.err.find(std::string(w.out) + ": exists already; not replaced"), std::string::npos)
                << again.err;
            EXPECT_EQ(slurp(dir.file(w.out)), bytes);
            for (const auto& n : namesIn(dir.path())) EXPECT_FALSE(isNewFileTemporaryName(n)) << n;
            fs::remove(dir.file(w.out));
        }
    }
}

TEST_F(WritersTest, ALinkPlantedAtTheOutputIsNeverFollowed) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        fs::create_symlink(dir.file("victim"), dir.file(w.out));
        const ToolRun r = runTool(dir, argsFor(w, w.out));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("exists already"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir.file("victim")));
        fs::remove(dir.file(w.out));
    }
}

// A file size limit (as a full disk) makes the write fail: the tool says
// why and leaves nothing, neither the file nor a temporary one.
TEST_F(WritersTest, AFileSizeLimitFailsWithNothingLeft) {
    const auto before = namesIn(dir.path());
    for (const Writer& w : kWriters) {
        for (const Medium& m : {kMedia[0], kMedia[2]}) {
            SCOPED_TRACE(std::string(w.name) + " on " + m.name);
            const ToolRun r = runTool(dir, argsFor(w, w.out), "trap '' XFSZ; ulimit -f 4; " + m.prefix);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(std::string(w.out) + ": cannot be written: File too large"), std::string::npos)
                << r.err;
            EXPECT_EQ(namesIn(dir.path()), before);
        }
    }
}

TEST_F(WritersTest, CsvDirGivesCollidingNamesTheirExtensionAndCountsWhatItDid) {
    fs::create_directory(dir.file("in"));
    ASSERT_EQ(runTool(dir, "synth in/a.VMR --hours 0.01 --seed 1").status, 0);
    ASSERT_EQ(runTool(dir, "synth in/b.vmr --hours 0.01 --seed 2").status, 0);
    ASSERT_EQ(runTool(dir, "csv in.VMR in/a.csv").status, 0);
    dir.write("in/notes.txt", std::string("not a measurement"));
    const ToolRun r = runTool(dir, "csv --dir in out");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(namesIn(dir.file("out")), (std::vector<std::string>{"a.VMR.csv", "a.csv.csv", "b.csv"}));
    ASSERT_EQ(runTool(dir, "csv in/a.VMR alone.csv").status, 0);
    EXPECT_EQ(slurp(dir.file("out/a.VMR.csv")), slurp(dir.file("alone.csv")));
    ASSERT_EQ(runTool(dir, "csv in/a.csv alone2.csv").status, 0);
    EXPECT_EQ(slurp(dir.file("out/a.csv.csv")), slurp(dir.file("alone2.csv")));
    const std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    EXPECT_NE(last.find("3 converted, 1 skipped, 0 failed"), std::string::npos) << r.err;
}

// --average N means the viewer's box in every command that writes values:
// 1 the raw values (what no option gives), N > 1 smoothed.
TEST_F(WritersTest, AverageOneIsTheRawValuesInEveryWriter) {
    const Writer writers[] = {{"csv", "csv in.VMR OUT", ".csv"},
                              {"edf", "edf in.VMR OUT", ".edf"},
                              {"render", "render in.VMR OUT --screen 800x600", ".png"},
                              {"print", "print in.VMR OUT --dpi 100", ".pdf"}};
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        std::string outputs[3];
        const char* averages[] = {"", " --average 1", " --average 4"};
        for (int k = 0; k < 3; ++k) {
            const std::string out = std::string(w.name) + std::to_string(k) + w.out;
            ASSERT_EQ(runTool(dir, argsFor(w, out) + averages[k]).status, 0);
            outputs[k] = comparable(w, slurp(dir.file(out)));
        }
        EXPECT_EQ(outputs[1], outputs[0]);
        EXPECT_NE(outputs[2], outputs[0]);
    }
}

// Every entry of the input folder is in exactly one count: a link to a
// missing file used to be in none. A name with a control character is
// told on one line (escaped), so one name per line can always be read.
TEST_F(WritersTest, DirCountsEveryEntryOnceAndTellsEachNameOnOneLine) {
    fs::create_directories(dir.file("in/sub"));
    fs::copy_file(dir.file("in.VMR"), dir.file("in/a.VMR"));
    fs::copy_file(dir.file("in.VMR"), dir.file("in/new\nline.VMR"));
    fs::create_symlink("missing.VMR", dir.file("in/gone.VMR"));
    fs::create_symlink("missing.txt", dir.file("in/gone.txt"));
    dir.write("in/notes.txt", std::string("hello"));
    for (const char* command : {"csv", "edf"}) {
        SCOPED_TRACE(command);
        const ToolRun r = runTool(dir, std::string(command) + " --dir in out-" + command);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("in/gone.VMR: no such file (a symbolic link to a missing file)"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("nirs-vx31-tool: in: 2 converted, 3 skipped, 1 failed\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(" in/new\\nline.VMR -> out-"), std::string::npos) << r.err;
        EXPECT_TRUE(fs::exists(dir.file(std::string("out-") + command + "/new\nline." + command)));
    }
    fs::copy_file(dir.file("in.VMR"), dir.file("in/tab\tname.VMR"));
    const ToolRun one = runTool(dir, "edf \"in/tab$(printf '\\t')name.VMR\" 'back\\slash.edf'");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, "back\\\\slash.edf\n") << "a backslash doubled, so that \\t is a tab";
    const ToolRun lines = runTool(dir, "edf --dir in out-lines");
    EXPECT_NE(lines.out.find("out-lines/new\\nline.edf\n"), std::string::npos) << lines.out;
    EXPECT_NE(lines.out.find("out-lines/tab\\tname.edf\n"), std::string::npos) << lines.out;
}

TEST_F(WritersTest, HelpAndBadValuesOfEveryCommand) {
    struct Case {
        std::string args;
        int status;
        std::string inOut, inErr;
    };
    const Case cases[] = {
        {"render --help", 0, "usage: nirs-vx31-tool render", ""},
        {"render --help", 0, "--start S         first sample shown at the left edge, as a sample index", ""},
        {"print in.VMR --help", 0, "--offset V        vertical pan in pixels", ""},
        {"info --help", 0, "usage: nirs-vx31-tool info", ""},
        {"csv --help", 0, "NAME.EXT.csv", ""},
        {"dump --help", 0, "usage: nirs-vx31-tool dump", ""},
        {"synth --help", 0, "usage: nirs-vx31-tool synth", ""},
        {"render in.VMR x.png --zoom 9", 2, "", "--zoom must be 0..4, not '9'"},
        {"render in.VMR x.png --start -1", 2, "", "--start must be 0..2419200"},
        {"render in.VMR x.png --offset", 2, "", "--offset needs a value: -1000000..1000000"},
        {"print in.VMR x.pdf --dpi 5", 2, "", "--dpi must be 72..2400"},
        {"render in.VMR x.jpg", 2, "", "x.jpg: OUT must end in .png or .PNG"},
        {"csv in.VMR x.csv --average 31", 2, "", "--average must be 1..30"},
        {"dump in.VMR --average 0", 2, "", "--average must be 1..30"},
        {"synth x.VMR --hours 1 --seed 1 --pauses x", 2, "", "--pauses must be 0..100000"},
        {"synth x.VMR --hours 400 --seed 1", 2, "", "--hours must be more than 0 up to 336"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = runTool(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
        if (c.status != 0) EXPECT_TRUE(r.out.empty());
    }
    for (const auto& n : namesIn(dir.path())) EXPECT_NE(n.rfind("x.", 0), 0u) << n << " was written";
}

TEST(ViewerCommandLine, HelpAndVersionNeedNoWindowAndCreateNothing) {
    TempDir dir;
    const ToolRun help = runTool(dir, "--help", "", VX31_VIEWER_PATH);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: nirs-vx31", 0), 0u) << help.out;
    const ToolRun version = runTool(dir, "--version", "", VX31_VIEWER_PATH);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("nirs-vx31 ", 0), 0u) << version.out;
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// A mistyped option used to open the viewer with it listed as a file; it
// is a usage error told before any window opens or anything is created.
TEST(ViewerCommandLine, AnUnknownOptionIsAUsageErrorWithoutAWindow) {
    TempDir dir;
    for (const char* args : {"--bogus", "a.VMR -x", "--home-folders"}) {
        SCOPED_TRACE(args);
        const ToolRun r = runTool(dir, args, "", VX31_VIEWER_PATH);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("nirs-vx31: unknown option "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Try 'nirs-vx31 --help'."), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// A language the window does not speak, or none after --lang, is refused the
// same way; the value is never taken for a file to open.
TEST(ViewerCommandLine, ALanguageItDoesNotSpeakIsAUsageErrorWithoutAWindow) {
    TempDir dir;
    for (const auto& [args, value] :
         {std::pair{"--lang fr a.VMR", "'fr'"}, {"--lang=EN", "'EN'"}, {"a.VMR --lang", "''"}}) {
        SCOPED_TRACE(args);
        const ToolRun r = runTool(dir, args, "", VX31_VIEWER_PATH);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(std::string("nirs-vx31: --lang takes ja or en, not ") + value), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("Try 'nirs-vx31 --help'."), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// A measurement longer than the record holds: read up to the maximum, and
// the tool says the rest was not read.
TEST(ToolReading, AMeasurementCutAtTheMaximumIsToldOnStandardError) {
    TempDir dir;
    BinaryBuilder b({0x09, 0x12, 0x31, 0x00, 0x00, 0x00, 0x23, 0x59, 0x59});
    // Each day-long pause fills 172,797 break samples: fifteen exceed 14 days.
    for (int day = 0; day < 15; ++day) b.stamp(0x00, 0x00, 0x00).resume(0x23, 0x59, 0x59);
    dir.write("long.VMR", b.bytes);
    const ToolRun r = runTool(dir, "info long.VMR");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"sampleCount\": 2419200,"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("long.VMR: the measurement reaches the longest one the viewer holds"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the rest of the file was not read"), std::string::npos);

    ASSERT_EQ(runTool(dir, "synth short.VMR --hours 0.01 --seed 1").status, 0);
    const ToolRun shortRun = runTool(dir, "info short.VMR");
    EXPECT_EQ(shortRun.status, 0);
    EXPECT_EQ(shortRun.err.find("not read"), std::string::npos) << shortRun.err;
}

// A file name that is not valid UTF-8 is the same file all the way through.
TEST(ToolReading, ANameThatIsNotUtf8KeepsItsBytes) {
    TempDir dir;
    const std::string name = "caf\xE9-\xFF.VMR";  // Latin-1 e-acute and a stray byte
    ASSERT_EQ(runTool(dir, "synth '" + name + "' --hours 0.01 --seed 1").status, 0);
    ASSERT_TRUE(fs::exists(dir.file(name)));
    const ToolRun csv = runTool(dir, "csv '" + name + "' '" + name + ".csv'");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_TRUE(fs::exists(dir.file(name + ".csv")));
    const ToolRun again = runTool(dir, "csv '" + name + "' '" + name + ".csv'");
    EXPECT_NE(again.err.find(name + ".csv: exists already"), std::string::npos) << again.err;
    const ToolRun edf = runTool(dir, "edf '" + name + "' '" + name + ".edf'");
    ASSERT_EQ(edf.status, 0) << edf.err;
    EXPECT_EQ(edf.out, name + ".edf\n");
    EXPECT_TRUE(fs::exists(dir.file(name + ".edf")));
    EXPECT_EQ(runTool(dir, "stats '" + name + "'").status, 0);
}

}  // namespace
}  // namespace vx31
