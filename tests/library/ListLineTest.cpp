// SPDX-License-Identifier: Apache-2.0
// List lines: the name column, the date and time, and the stamps read from
// binary and CSV headers.

#include <gtest/gtest.h>

#include <filesystem>

#include "ListTestFiles.h"
#include "library/ListLine.h"
#include "platform/NativeFileSystem.h"
#include "platform/Text.h"

namespace fs = std::filesystem;
using namespace vx31;

namespace {

// Checks the text of a list line in two halves: pure formatting, driven by a table of names and by
// literal stamps, and the reading of stamps from small files. The stamp tests write a file into a
// temporary folder, read it with an explicit measurement kind and compare all six fields. They use
// the plain reader where success or failure is enough and the detailed one where the cause
// matters. A stamp that cannot be read is expected to be all zeros, and such a stamp still formats
// as a line.
struct NameCase {
    const char16_t* name;
    const char16_t* marker;
    const char16_t* expected;
};

class NameColumn : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameColumn, PadsOrCuts) {
    const NameCase& c = GetParam();
    EXPECT_EQ(FormatNameColumn(c.name, c.marker), std::u16string(c.expected));
}

// A name of up to 16 columns is padded to 16, except the empty one, which stays empty. A wider one
// keeps the whole characters that fit in 13 columns, then gets the marker as given. Seven
// full-width characters would need 14 columns, so six stay. The halves of the emoji count two
// columns each, 10 + 4 + 3 = 17, so the name is cut; the first half alone would still fit (12),
// but both must go.
INSTANTIATE_TEST_SUITE_P(Cases, NameColumn,
                         ::testing::Values(
                             // 20 Latin characters: the first 13 and the marker.
                             NameCase{u"abcdefghijklmnop.vmr", u"… ", u"abcdefghijklm… "},
                             NameCase{u"abcdefghijklmnop.vmr", u"…", u"abcdefghijklm…"},
                             // Exactly 16 columns: unchanged.
                             NameCase{u"abcdefghijkl.vmr", u"… ", u"abcdefghijkl.vmr"},
                             // 5 columns: 11 spaces.
                             NameCase{u"A.vmr", u"… ", u"A.vmr           "},
                             // Three full-width characters and 01.vmr: 12 columns, 4 spaces.
                             NameCase{u"測定日01.vmr", u"… ", u"測定日01.vmr    "},
                             // 15 Latin and one full-width character: 17 columns, cut to 13.
                             NameCase{u"abcdefghijklmnoあ", u"… ", u"abcdefghijklm… "},
                             // 15 columns get one space; 16 full-width columns stay.
                             NameCase{u"abcdefghijk.vmr", u"… ", u"abcdefghijk.vmr "},
                             NameCase{u"あいうえおかきく", u"… ", u"あいうえおかきく"},
                             // Full-width only, 18 columns: 6 characters (12 columns) stay.
                             NameCase{u"あいうえおかきくけ", u"… ", u"あいうえおか… "},
                             // U+00FF still counts one column, U+0100 two.
                             NameCase{u"\u00ff\u00ff\u00ff", u"… ", u"\u00ff\u00ff\u00ff             "},
                             NameCase{u"\u0100\u0100\u0100", u"… ", u"\u0100\u0100\u0100          "},
                             NameCase{u"", u"… ", u""},
                             // The cut never splits a surrogate pair.
                             NameCase{u"abcdefghij\U0001F600xyz", u"…", u"abcdefghij…"}));

TEST(ListLine, ShowsTheYearAs2000PlusTwoDigits) {
    // Binary headers give a two-digit year and CSV headers four digits, so 12 and 2012 must
    // produce the same line. The 12 spaces are 11 of padding up to column 16 and one separator.
    EXPECT_EQ(FormatListLine(u"A.vmr", {12, 3, 4, 10, 20, 30}, u"… "), u"A.vmr            2012年03月04日 10:20:30");
    EXPECT_EQ(FormatListLine(u"A.vmr", {2012, 3, 4, 10, 20, 30}, u"… "), u"A.vmr            2012年03月04日 10:20:30");
    // An all-zero stamp is formatted like any other, with month and day 00, and not left blank.
    EXPECT_EQ(FormatListLine(u"b.csv", {}, u"…"), u"b.csv            2000年00月00日 00:00:00");
}

class StampTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test programs running at the same time apart. Tests within one
        // process share the name, so TearDown must remove the folder before the next one starts.
        dir = fs::temp_directory_path() / ("vx31-stamp-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::u16string path(const char* name) const { return fromUtf8((dir / name).string()); }

    fs::path dir;
    NativeFileSystem files;
};

TEST_F(StampTest, BinaryHeaderDecodesBcd) {
    // The last byte, 0x1A, is not valid BCD. The expected 1 shows that the number ends at the
    // digit A; computing 1 * 10 + 10 would give 20.
    test::writeBytes(dir / "a.vmr", test::binaryFile(0x09, 0x12, 0x31, 0x23, 0x59, 0x1A));
    RecordingStamp s;
    ASSERT_TRUE(ReadRecordingStamp(files, path("a.vmr"), MeasurementKind::Binary, s));
    EXPECT_EQ(s, (RecordingStamp{9, 12, 31, 23, 59, 1}));
    EXPECT_EQ(FormatListLine(u"a.vmr", s, u"… "), u"a.vmr            2009年12月31日 23:59:01");
}

TEST_F(StampTest, BinaryWithoutMagicOrFileIsNotRecognised) {
    auto bytes = test::binaryFile(0x12, 1, 2, 3, 4, 5);
    // Only the fourth magic byte differs, so a check of the first three would wrongly accept the
    // file.
    bytes[3] = '9';
    test::writeBytes(dir / "b.vmr", bytes);
    // Starts with ones so that the comparison below proves that a failed read clears the stamp and
    // does not merely leave it alone.
    RecordingStamp s{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(readRecordingStampDetailed(files, path("b.vmr"), MeasurementKind::Binary, s), StampRead::WrongMagic);
    EXPECT_EQ(s, RecordingStamp{});
    EXPECT_EQ(readRecordingStampDetailed(files, path("missing.vmr"), MeasurementKind::Binary, s),
              StampRead::CannotOpen);
    fs::create_directories(dir / "folder.vmr");
    EXPECT_EQ(readRecordingStampDetailed(files, path("folder.vmr"), MeasurementKind::Binary, s), StampRead::CannotOpen);
}

// With no byte order mark the text is read as CP932. The year stays 2012 here and is not reduced
// to 12 as in a binary header.
TEST_F(StampTest, CsvHeaderGivesFourDigitYear) {
    test::writeText(dir / "a.csv", test::csvFile());
    RecordingStamp s;
    ASSERT_TRUE(ReadRecordingStamp(files, path("a.csv"), MeasurementKind::Csv, s));
    EXPECT_EQ(s, (RecordingStamp{2012, 3, 4, 10, 20, 30}));
}

TEST_F(StampTest, CsvShortFieldsLeaveZeros) {
    // Each field is shorter than its full form: 4 characters instead of 5, 4 instead of 6, and 6
    // instead of 8. A short field is dropped whole, so even the readable 10 and 20 of the time
    // stay zero, yet the read succeeds because the magic is right.
    test::writeText(dir / "a.csv", test::csvFile(u"999年", u"3月4日", u"10時20分"));
    RecordingStamp s;
    ASSERT_TRUE(ReadRecordingStamp(files, path("a.csv"), MeasurementKind::Csv, s));
    EXPECT_EQ(s, RecordingStamp{});
}

TEST_F(StampTest, CsvWithoutMagicIsNotRecognised) {
    // Binary content under a CSV name: the kind passed in decides which magic is expected, and
    // PZ48 is not VX31.
    test::writeBytes(dir / "b.csv", test::binaryFile(0x12, 1, 2, 3, 4, 5));
    RecordingStamp s;
    EXPECT_EQ(readRecordingStampDetailed(files, path("b.csv"), MeasurementKind::Csv, s), StampRead::WrongMagic);
    EXPECT_EQ(s, RecordingStamp{});
}

TEST_F(StampTest, CsvEncodingsFollowTheByteOrderMark) {
    const std::u16string text = u"VX31,ID 1,測定日時,2015年,11月12日,13時14分15\r\n";
    const std::string utf8 = "\xEF\xBB\xBF" + toUtf8(text);
    test::writeText(dir / "u8.csv", utf8);
    std::string utf16le = "\xFF\xFE";
    // Low byte first, to match the FF FE mark; the big-endian copy below holds the same text with
    // the bytes of each unit swapped.
    for (char16_t c : text) {
        utf16le.push_back(static_cast<char>(c & 0xFF));
        utf16le.push_back(static_cast<char>(c >> 8));
    }
    test::writeText(dir / "u16.csv", utf16le);
    std::string utf16be = "\xFE\xFF";
    for (char16_t c : text) {
        utf16be.push_back(static_cast<char>(c >> 8));
        utf16be.push_back(static_cast<char>(c & 0xFF));
    }
    test::writeText(dir / "be.csv", utf16be);

    const RecordingStamp expected{2015, 11, 12, 13, 14, 15};
    RecordingStamp s;
    EXPECT_TRUE(ReadRecordingStamp(files, path("u8.csv"), MeasurementKind::Csv, s));
    EXPECT_EQ(s, expected);
    EXPECT_TRUE(ReadRecordingStamp(files, path("u16.csv"), MeasurementKind::Csv, s));
    EXPECT_EQ(s, expected);
    // Big-endian text is refused as a file that cannot be opened, not as one with the wrong magic.
    EXPECT_EQ(readRecordingStampDetailed(files, path("be.csv"), MeasurementKind::Csv, s), StampRead::CannotOpen);
}

TEST_F(StampTest, CsvScanStopsAfter65Characters) {
    // A long ID field pushes the date beyond the scanned characters.
    std::u16string text = u"VX31,ID ";
    // The prefix has 8 characters, so the ID field ends at character 68, past the 65 scanned, and
    // no date field is reached. The header made by csvFile ends its seconds at character 48 and
    // fits. The magic still matches, so the read returns true with a zero stamp.
    text.append(60, u'1');
    text += u",測定日時,2015年,11月12日,13時14分15\r\n";
    test::writeText(dir / "long.csv", toUtf8(text));
    RecordingStamp s;
    EXPECT_TRUE(ReadRecordingStamp(files, path("long.csv"), MeasurementKind::Csv, s));
    EXPECT_EQ(s, RecordingStamp{});
}

}  // namespace
