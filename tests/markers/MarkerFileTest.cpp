// SPDX-License-Identifier: Apache-2.0
// The markers' file: what it says, what it reads back, and the message that
// names the line of a malformed one.

#include <gtest/gtest.h>

#include "markers/MarkerFile.h"

namespace vx31 {
namespace {

constexpr int64_t kTen = 2 * 10 * 3600;  // 10:00:00 in half seconds

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += text;
    return out;
}

TEST(MarkerFile, WritesTheBidsColumnsFirstAndTheTimeOfDayPastMidnight) {
    const std::vector<Marker> markers = {
        {1200, 0, "人工心肺開始", false, ""},
        {2400, 601, "アーチファクト", true, "probe\tloose\nagain"},
        {2 * 16 * 3600, 0, "手術終了", false, "n/a"},  // 26:00:00
    };
    EXPECT_EQ(formatMarkerFile(markers, kTen),
              "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n"
              "600\t0\t人工心肺開始\t10:10:00\t0\tn/a\n"
              "1200\t300.5\tアーチファクト\t10:20:00\t1\tprobe\\tloose\\nagain\n"
              "57600\t0\t手術終了\t26:00:00\t0\tn\\/a\n");
}

TEST(MarkerFile, EveryLabelAndNoteReadsBackAsItWasWritten) {
    const std::vector<Marker> markers = {
        {0, 0, "麻酔導入", false, ""},
        {1, 3, "a\\b\tc", true, "line\r\nbreak \\n not an escape"},
        {2401, 0, "x", false, "n/a"},
        {3, 0, "n/a?", false, "trailing backslash\\"},
        // A label reading BIDS' "n/a" was written as it was and then read
        // as an empty label: every command refused the file.
        {4, 0, "n/a", false, ""},
        {5, 0, "n\\/a", false, "n\\/a"},
        // The limit counts characters, not bytes.
        {6, 0, repeated("あ", 1000), false, repeated("é", 1000)},
    };
    const ParsedMarkers back = parseMarkerFile(formatMarkerFile(markers, kTen));
    ASSERT_FALSE(back.problem) << back.problem->message;
    EXPECT_EQ(back.markers, markers);
}

TEST(MarkerFile, AnEditorsByteOrderMarkCrLfAndBlankLinesAreRead) {
    const ParsedMarkers p = parseMarkerFile(
        "\xEF\xBB\xBFonset\tduration\ttrial_type\ttime_of_day\texclude\tnote\r\n"
        "600.0\t0\t輸血\t10:10:00\t\tn/a\r\n\r\n"
        "1.2e3\tn/a\t体位変換\t\tn/a\t\r\n");
    ASSERT_FALSE(p.problem) << p.problem->message;
    ASSERT_EQ(p.markers.size(), 2u);
    EXPECT_EQ(p.markers[0].onsetHalfSeconds, 1200);
    EXPECT_EQ(p.markers[1].onsetHalfSeconds, 2400);
    EXPECT_EQ(p.markers[1].durationHalfSeconds, 0);
    EXPECT_EQ(p.markers[1].label, "体位変換");
}

// An events file saved in code page 932 by a Japanese editor was refused
// or copied byte for byte into UTF-8 tables; it is read as code page 932
// (as the CSV reader reads the device's files) and says so. Valid UTF-8,
// also where its bytes could be code page 932, stays UTF-8.
TEST(MarkerFile, ACodePage932FileIsReadAsSuchAndSaysSo) {
    const std::string header = "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n";
    struct Case {
        std::string row;
        const char* label;
        const char* note;
        bool codePage932;
    };
    const Case cases[] = {
        {"600\t0\t\x93\xb1\x93\xfc\t10:10:00\t0\t\x83\x81\x83\x82\n", "導入", "メモ", true},
        {"600\t0\t導入\t10:10:00\t0\tメモ\n", "導入", "メモ", false},
        {"600\t0\tA\x82\t10:10:00\t0\tn/a\n", "A\xEF\xBF\xBD", "", true},  // half a character
        // A byte-order mark says UTF-8: a stray byte is U+FFFD, not a
        // reason to read the file otherwise (it once kept the byte, and the
        // saved list then read back as other markers).
        {"\xEF\xBB\xBF"
         "600\t0\tA\xd6\x0f\t10:10:00\t0\tn/a\n",
         "A\xEF\xBF\xBD\x0f", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const bool bom = c.row.starts_with("\xEF\xBB\xBF");
        const ParsedMarkers p = parseMarkerFile(bom ? "\xEF\xBB\xBF" + header + c.row.substr(3) : header + c.row);
        ASSERT_FALSE(p.problem) << p.problem->message;
        ASSERT_EQ(p.markers.size(), 1u);
        EXPECT_EQ(p.markers[0].label, c.label);
        EXPECT_EQ(p.markers[0].note, c.note);
        EXPECT_EQ(p.codePage932, c.codePage932);
    }
}

// A malformed file is named with its line and gives no markers at all: a
// list read in part and saved again would lose the rest.
TEST(MarkerFile, AMalformedFileNamesItsLineAndGivesNoMarkers) {
    const std::string header = "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n";
    const std::string good = "600\t0\tA\t10:10:00\t0\tn/a\n";
    struct Case {
        std::string text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"", 1, "header line is missing"},
        {"onset,duration,trial_type\n" + good, 1, "header"},
        {"onset\tduration\ttrial_type\n" + good, 1, "header"},
        {header + good + "600\t0\tA\t10:10:00\t0\n", 3, "5 columns instead of 6"},
        {header + "ten\t0\tA\t\t0\tn/a\n", 2, "onset 'ten'"},
        {header + "-1\t0\tA\t\t0\tn/a\n", 2, "onset '-1'"},
        {header + "nan\t0\tA\t\t0\tn/a\n", 2, "onset 'nan'"},
        {header + good + good + "600\t-5\tA\t\t0\tn/a\n", 4, "duration '-5'"},
        {header + "600\t0\t\t\t0\tn/a\n", 2, "label) is empty"},
        {header + "600\t0\tA\t\tyes\tn/a\n", 2, "exclude 'yes'"},
        {header + "600\t0\tn/a\t\t0\tn/a\n", 2, "label) is empty"},
        // What no entry accepts is no markers' file either.
        {header + "600\t0\t" + std::string(1001, 'x') + "\t\t0\tn/a\n", 2, "longer than 1000 characters"},
        {header + "600\t0\tA\t\t0\t" + std::string(1001, 'y') + "\n", 2, "note is longer than 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedMarkers p = parseMarkerFile(c.text);
        ASSERT_TRUE(p.problem);
        EXPECT_EQ(p.problem->line, c.line);
        EXPECT_NE(p.problem->message.find(c.says), std::string::npos) << p.problem->message;
        EXPECT_TRUE(p.markers.empty());
    }
}

TEST(MarkerFile, SecondsAndClockTextsAcceptWhatTheyShouldOnly) {
    struct Seconds {
        const char* text;
        std::optional<int64_t> half;
    };
    for (const Seconds& c : {Seconds{"600", 1200}, Seconds{"600.5", 1201}, Seconds{"0.24", 0}, Seconds{"0.26", 1},
                             Seconds{"1e3", 2000}, Seconds{"", std::nullopt}, Seconds{"5s", std::nullopt},
                             Seconds{"-0.5", std::nullopt}, Seconds{"inf", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseHalfSeconds(c.text), c.half);
    }
    struct Clock {
        const char* text;
        std::optional<int64_t> half;
    };
    for (const Clock& c :
         {Clock{"10:10:00", 2 * 36600}, Clock{"26:00:05", 2 * (26 * 3600 + 5)}, Clock{"0:00:00", 0},
          Clock{"10:60:00", std::nullopt}, Clock{"10:10", std::nullopt}, Clock{"10:1:00", std::nullopt},
          Clock{"10:10:00.5", std::nullopt}, Clock{"1000:00:00", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseClock(c.text), c.half);
    }
}

}  // namespace
}  // namespace vx31
