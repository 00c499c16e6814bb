// SPDX-License-Identifier: Apache-2.0
// The measurement subcommands of nirs-vx31-tool, run as a user runs them.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "DataTestSupport.h"
#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "platform/TextCodec.h"
#include "support/RunTool.h"

namespace vx31 {
namespace {

using testing::BinaryBuilder;
using testing::runTool;
using testing::slurp;
using testing::TempDir;
using testing::ToolRun;

// Equal options and seed must give equal bytes, and another seed different ones. Without this the
// tests that compare stored output could not rely on synthesized files.
TEST(ToolCommands, SynthIsDeterministicAndInfoCountsWhatWasRead) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth a.VMR --hours 0.05 --seed 7 --pauses 2 --restarts 3").status, 0);
    ASSERT_EQ(runTool(dir, "synth b.VMR --hours 0.05 --seed 7 --pauses 2 --restarts 3").status, 0);
    ASSERT_EQ(runTool(dir, "synth c.VMR --hours 0.05 --seed 8 --pauses 2 --restarts 3").status, 0);
    EXPECT_EQ(dir.read("a.VMR"), dir.read("b.VMR"));
    EXPECT_NE(dir.read("a.VMR"), dir.read("c.VMR"));
    // 0.05 hours are 180 seconds, at two samples a second 360 samples of 16 bytes, after a header
    // of 32 bytes.
    EXPECT_EQ(dir.read("a.VMR").size(), 32u + 360u * 16u);

    const ToolRun info = runTool(dir, "info a.VMR");
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("\"kind\": \"binary\""), std::string::npos);
    // Three restarts plus the first sample make four anchors. The comma in the pattern keeps a
    // count such as 41 from matching.
    EXPECT_NE(info.out.find("\"anchors\": 4,"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"restarts\": 3,"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"deviceId\": \"0000000012345\""), std::string::npos);
    // Here the text must not be found: a count of zero would mean that the pauses left no trace.
    EXPECT_EQ(info.out.find("\"breakSamples\": 0\n"), std::string::npos) << "the pauses give break samples";
}

TEST(ToolCommands, SynthCrossesMidnightWhenAsked) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth m.vmr --hours 1 --seed 1 --midnight").status, 0);
    const ToolRun dump = runTool(dir, "dump m.vmr");
    ASSERT_EQ(dump.status, 0);
    int startHour = -1, endHour = -1;
    // %*d reads a number without storing it, so the format has to follow the header line's order
    // up to endHour. If it stops matching early, the -1 stays and the checks below fail.
    std::sscanf(dump.out.c_str(),
                "# startYear=%*d startMonth=%*d startDay=%*d startHour=%d startMinute=%*d "
                "startSecond=%*d endHour=%d",
                &startHour, &endHour);
    EXPECT_EQ(startHour, 23);
    EXPECT_EQ(endHour, 0);
}

TEST(ToolCommands, DumpPrintsTheHeaderLineAndTenFieldsPerSample) {
    TempDir dir;
    // The header bytes carry decimal digits in hexadecimal form: 0x31 is day 31, not 49. In order
    // they are the start date, the start time and the end time, here 10:00:00 to 10:00:02.
    BinaryBuilder b({0x09, 0x12, 0x31, 0x10, 0x00, 0x00, 0x10, 0x00, 0x02}, 3, "0000000012345");
    // Three calls give four rows, because the resume yields a break row and then its sample, which
    // is no anchor. An rSO2 of 0.5 is printed as 50.
    b.stamp(0x10, 0x00, 0x00, 0.5f, 1.0f, 0.25f).plain(0.5f, 3.0f, 0.25f).resume(0x10, 0x00, 0x01, 0.5f, 2.0f, 0.5f);
    dir.write("x.vmr", b.bytes);
    const ToolRun r = runTool(dir, "dump x.vmr --average 2");
    ASSERT_EQ(r.status, 0) << r.err;
    // Each row holds the index, the time, four raw values and four smoothed ones. With N = 2, row
    // 0 averages oxHb (1+3)/2 = 2 and stops at the break in row 2. Row 1 may not walk back into
    // the anchor and keeps 3, and row 3 is alone behind the break and keeps 2.
    EXPECT_EQ(r.out,
              "# startYear=9 startMonth=12 startDay=31 startHour=10 startMinute=0 startSecond=0 endHour=10 "
              "endMinute=0 endSecond=2 deviceId=0000000012345 sampleCount=4 durationHalfSeconds=4\n"
              "0\t36000\t50\t1\t0.25\t1.25\t50\t2\t0.25\t2.25\n"
              "1\t-1\t50\t3\t0.25\t3.25\t50\t3\t0.25\t3.25\n"
              "2\t-1\t-1\t-1\t-1\t-1\t-1\t-1\t-1\t-1\n"
              "3\t-1\t50\t2\t0.5\t2.5\t50\t2\t0.5\t2.5\n");
}

TEST(ToolCommands, CsvConvertsOneFileAndNeverReplaces) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth a.VMR --hours 0.01 --seed 1").status, 0);
    ASSERT_EQ(runTool(dir, "csv a.VMR a.csv").status, 0);
    const auto raw = dir.read("a.csv");
    // The export is in code page 932; it is decoded so that the Japanese headings can be compared
    // with the UTF-8 literals here.
    const std::string text = toUtf8(decodeCp932(reinterpret_cast<const char*>(raw.data()), raw.size()));
    // rfind with start position 0 can match at the very beginning only, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("VX31,ID 0000000012345,測定日時,", 0), 0u);
    // A raw export leaves the first two fields of this row empty. The smoothed one below has the
    // heading and N, here 5, in the same place.
    EXPECT_NE(text.find("\r\n,,終了時刻,,,"), std::string::npos);

    // The output exists already, so the command fails, names the file and leaves its bytes alone,
    // even though other options would give other content.
    const ToolRun again = runTool(dir, "csv a.VMR a.csv --average 5");
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("a.csv"), std::string::npos);
    EXPECT_EQ(dir.read("a.csv"), raw);

    // The input may be a CSV file as well, here the one exported above.
    ASSERT_EQ(runTool(dir, "csv a.csv s.csv --average 5").status, 0);
    const auto smooth = dir.read("s.csv");
    const std::string stext = toUtf8(decodeCp932(reinterpret_cast<const char*>(smooth.data()), smooth.size()));
    EXPECT_NE(stext.find("\r\n移動平均,5,終了時刻,,,"), std::string::npos);
}

TEST(ToolCommands, CsvDirConvertsWhatItCanAndReportsTheRest) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("in"));
    ASSERT_EQ(runTool(dir, "synth in/A.VMR --hours 0.01 --seed 1").status, 0);
    ASSERT_EQ(runTool(dir, "synth in/b.vmr --hours 0.01 --seed 2 --restarts 1").status, 0);
    // The length is given because the text ends in a zero byte, at which the plain string
    // constructor would stop.
    dir.write("in/broken.vmr", std::string("PZ4\0", 4));
    dir.write("in/notes.txt", std::string("hello"));
    dir.write("in/C.Vmr", std::string("ignored: mixed-case extension"));
    const ToolRun r = runTool(dir, "csv --dir in out");
    // One failed file is enough for status 1, although the others were converted.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/A.csv")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/b.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/broken.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/notes.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/C.csv")));
    EXPECT_NE(r.err.find("broken.vmr"), std::string::npos);
    // The reader's message in the tool's language, never the window's Japanese.
    EXPECT_NE(r.err.find("Wrong file format."), std::string::npos) << r.err;
    // The two skipped are notes.txt and C.Vmr, the failed one is broken.vmr. Skipped entries are
    // counted apart from failures.
    EXPECT_NE(r.err.find("2 converted, 2 skipped, 1 failed"), std::string::npos) << r.err;
}

TEST(ToolCommands, ExitStatusForUsageAndFileErrors) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder.vmr"));
    // A big-endian byte order mark and then VX31 in two bytes per character, 2 + 4 * 2 = 10 bytes.
    // An octal escape takes at most three digits, so \0003 is a zero byte followed by the
    // character 3.
    dir.write("be.csv", std::string("\xFE\xFF\0V\0X\0003\0001", 10));
    struct Case {
        std::string args;
        int status;
        std::string inErr;
    };
    // Status 2 is for a wrong command line, 1 for a file or folder that cannot be used. The dump
    // cases name a file that does not exist and still expect 2, so the options must be checked
    // before the file is opened.
    const Case cases[] = {
        {"", 2, "usage"},
        {"info", 2, "FILE is required"},
        {"info a.txt", 2, "a.txt: FILE must end in .vmr, .VMR, .csv or .CSV"},
        {"info missing.vmr", 1, "missing.vmr: no such file"},
        {"info folder.vmr", 1, "folder.vmr: is a directory"},
        {"info be.csv", 1, "be.csv: UTF-16 big-endian"},
        {"dump missing.csv --average 31", 2, "--average must be 1..30"},
        {"dump missing.csv --average 0", 2, "--average must be 1..30"},
        {"csv a.vmr", 2, "OUT is required"},
        {"csv --dir nowhere out", 1, "nowhere: is not a folder"},
        {"synth x.VMR --hours 1", 2, "--seed is required"},
        {"synth x.csv --hours 1 --seed 1", 2, "x.csv: OUT must end in .vmr or .VMR"},
        {"synth x.VMR --hours -1 --seed 1", 2, "--hours must be more than 0 up to 336"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = runTool(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
        // An error leaves standard output empty, so a script that reads it never takes a message
        // for data.
        EXPECT_TRUE(r.out.empty());
    }
}

// What the tool says of each file a user can meet, good or bad: the exit
// status and every byte it prints, on standard output and standard error.
TEST(ToolCommands, InfoOutputOfGoodAndBadFilesStaysTheSame) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "synth good.vmr --hours 0.01 --seed 3 --restarts 1").status, 0);
    ASSERT_EQ(runTool(dir, "csv good.vmr good.csv").status, 0);
    const auto good = dir.read("good.vmr");
    dir.write("magic.vmr", std::string("PZ4\0\x12\x03", 6));
    // This text has no zero byte, so it needs no explicit length, unlike the one for magic.vmr.
    dir.write("short.vmr", std::string("PZ48\x12\x03"));
    dir.write("empty.vmr", std::string());
    std::filesystem::create_directory(dir.file("folder.vmr"));
    // A readable file stretched to one byte over the limit, so that its size is what gets it
    // refused. The CSV pair below works the same way.
    dir.write("huge.vmr", good);
    std::filesystem::resize_file(dir.file("huge.vmr"), kMaxBinaryFileBytes + 1);  // sparse
    // Binary content under a CSV name: the reader has to notice it from the bytes.
    dir.write("magic.csv", good);
    dir.write("be.csv", std::string("\xFE\xFF\0V\0X\0003\0001", 10));
    dir.write("empty.csv", std::string());
    std::filesystem::create_directory(dir.file("folder.csv"));
    dir.write("huge.csv", dir.read("good.csv"));
    std::filesystem::resize_file(dir.file("huge.csv"), kMaxCsvFileBytes + 1);
    // Made beforehand because directory_iterator throws on a folder that does not exist, and an
    // empty listing is a valid result here.
    std::filesystem::create_directories(dir.file("NIRS_VX31/Data"));
    std::string log;
    for (const char* name : {"good.vmr", "magic.vmr", "short.vmr", "empty.vmr", "folder.vmr", "missing.vmr", "huge.vmr",
                             "good.csv", "magic.csv", "be.csv", "empty.csv", "folder.csv", "missing.csv", "huge.csv"}) {
        const ToolRun r = runTool(dir, std::string("info ") + name);
        log += std::string("== ") + name + " " + std::to_string(r.status) + "\n" + r.out + "-- stderr\n" + r.err;
    }
    // The device folders the reads left behind: none, info only reads (it
    // used to make the folder of each binary file's device).
    std::vector<std::string> folders;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("NIRS_VX31/Data")))
        folders.push_back(e.path().filename().string());
    // The order of a directory listing is unspecified, so the names are sorted before they enter
    // the compared text.
    std::sort(folders.begin(), folders.end());
    for (const auto& f : folders) log += "folder " + f + "\n";
    // VX31_UPDATE_GOLDEN=1 rewrites the stored output (only after a change
    // meant to alter what the tool says).
    const std::string golden = VX31_SOURCE_DIR "/tests/data/golden/tool-info.txt";
    if (std::getenv("VX31_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // it is read back below. A run that rewrites the stored output then compares it with
        // itself.
        std::ofstream(golden, std::ios::binary) << log;
    }
    EXPECT_EQ(log, slurp(golden));
}

// What csv --dir and edf --dir say and write for a folder whose inputs meet
// (a.VMR and a.csv), a name that meets a kept extension (a.csv.VMR), a file
// that cannot be read, a file already in the output folder and entries that
// are no measurement files.
TEST(ToolCommands, DirOutputsStayTheSame) {
    TempDir dir;
    // A folder whose name ends like a measurement file, to show what the tool makes of it.
    std::filesystem::create_directories(dir.file("in/sub.vmr"));
    // A.VMR and a.VMR are two inputs on a file system that tells case apart, and their output
    // names differ in case alone.
    ASSERT_EQ(runTool(dir, "synth in/A.VMR --hours 0.01 --seed 1").status, 0);
    ASSERT_EQ(runTool(dir, "synth in/a.VMR --hours 0.01 --seed 2").status, 0);
    ASSERT_EQ(runTool(dir, "synth in/a.csv.VMR --hours 0.01 --seed 3").status, 0);
    ASSERT_EQ(runTool(dir, "synth b.vmr --hours 0.01 --seed 4 --restarts 1").status, 0);
    // a.csv is made from another measurement than a.VMR, so the two inputs that compete for one
    // output name differ in content.
    ASSERT_EQ(runTool(dir, "csv b.vmr in/a.csv").status, 0);
    dir.write("in/b.vmr", dir.read("b.vmr"));
    dir.write("in/broken.vmr", std::string("PZ4\0", 4));
    dir.write("in/notes.txt", std::string("hello"));
    dir.write("in/C.Vmr", std::string("ignored: mixed-case extension"));
    std::filesystem::create_directory(dir.file("taken"));
    dir.write("taken/b.csv", std::string("x"));
    dir.write("taken/b.edf", std::string("x"));
    std::string log;
    // The order matters, since the runs share their output folders. The second run meets what the
    // first one wrote, and those into taken find b.csv and b.edf there. The last four give a file
    // as the input folder, a missing input folder, an output below a missing folder and a file as
    // the output folder.
    for (const char* args : {"csv --dir in out", "csv --dir in out", "csv --dir in taken --average 5",
                             "edf --dir in edf", "edf --dir in taken", "csv --dir in/b.vmr x", "edf --dir none x",
                             "csv --dir in none/x", "edf --dir in taken/b.csv"}) {
        const ToolRun r = runTool(dir, args);
        log += std::string("== ") + args + " " + std::to_string(r.status) + "\n" + r.out + "-- stderr\n" + r.err;
    }
    // Lists the folders after all runs, so the log also shows which files exist at the end and not
    // just what was printed.
    for (const char* folder : {"out", "edf", "taken"}) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.file(folder)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        log += std::string("folder ") + folder + ":";
        for (const auto& n : names) log += " " + n;
        log += "\n";
    }
    // VX31_UPDATE_GOLDEN=1 rewrites the stored output (only after a change
    // meant to alter what the tool says).
    const std::string golden = VX31_SOURCE_DIR "/tests/data/golden/tool-dir.txt";
    if (std::getenv("VX31_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << log;
    EXPECT_EQ(log, slurp(golden));
}

}  // namespace
}  // namespace vx31
