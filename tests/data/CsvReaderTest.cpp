// SPDX-License-Identifier: Apache-2.0
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "DataTestSupport.h"
#include "data/CsvLines.h"
#include "data/CsvMeasurement.h"
#include "platform/TextCodec.h"
#include "platform/testing/ScriptedServices.h"

namespace vx31 {
namespace {

using testing::freshRecord;
using testing::TempDir;
using testing::timesOf;

// Header shared by most tests below: three lines, then data lines appended by each test. The
// recording starts two seconds before midnight on the last day of a year and ends after it, so
// reading has to cope with a day change. The first 21 characters are the tag and the ID column,
// which a later test relies on when it lengthens the ID.
const std::u16string kHeader =
    u"VX31,ID 0000000012345,測定日時,2009年,12月31日,23時59分58\r\n"
    u",,終了時刻,,,00時01分02\r\n"
    u"測定時刻,経過時間,rSO2[%],oxHb[Index],dxHb[Index],toHb[Index]\r\n";

// Four samples that cover the ordinary cases: two in the same second, one with ERROR in every
// value column, and one marked as a restart after a gap. The last column of each line equals the
// sum of the two before it, for example 0.51 + 0.20 = 0.71. The byte-for-byte round trip depends
// on that, because the reader recomputes the sum.
const std::u16string kExample = kHeader +
                                u"23:59:58,00:00:00,71.20,0.50000,0.20000,0.70000\r\n"
                                u"23:59:58,00:00:00,71.00,0.51000,0.20000,0.71000\r\n"
                                u"23:59:59,00:00:01,ERROR,ERROR,ERROR,ERROR\r\n"
                                u"00:00:30,00:00:32,70.50,0.40000,0.25000,0.65000,restart\r\n";

std::vector<uint8_t> cp932(const std::u16string& text) {
    const std::string s = encodeCp932(text);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The three-byte mark in front is what sets these bytes apart from code page 932 text.
std::vector<uint8_t> utf8Bom(const std::u16string& text) {
    const std::string s = "\xEF\xBB\xBF" + toUtf8(text);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Writes the byte order mark and then each 16-bit unit in the same order. 測 is 0x6E2C, so it
// becomes 2C 6E in little-endian order and 6E 2C in big-endian order.
std::vector<uint8_t> utf16(const std::u16string& text, bool bigEndian) {
    std::vector<uint8_t> out = bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
    for (const char16_t c : text) {
        const auto lo = static_cast<uint8_t>(c & 0xFF), hi = static_cast<uint8_t>(c >> 8);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    }
    return out;
}

// Decodes into a fresh record and checks the outcome on the way. EXPECT is used because gtest's
// ASSERT macros return without a value and cannot stand in a function that returns one, so the
// record comes back even after a mismatch.
MeasurementRecord decode(const std::vector<uint8_t>& bytes, ReadFailure expected = ReadFailure::None) {
    auto rec = freshRecord();
    EXPECT_EQ(decodeCsvMeasurement(rec, bytes.data(), bytes.size()), expected);
    return rec;
}

TEST(CsvReader, ReadsTheExample) {
    const auto rec = decode(cp932(kExample));
    EXPECT_EQ(rec.deviceId, u"0000000012345");
    // The year is kept without its century: 2009 in the text is 9 in the record.
    testing::expectHeader(rec, {9, 12, 31, 23, 59, 58, 0, 1, 2, 128});
    ASSERT_EQ(rec.sampleCount, 4);
    // An anchor holds seconds since midnight, and -1 means the sample simply continues from the
    // one before. 23:59:58 is 23 * 3600 + 59 * 60 + 58 = 86398, and the restart at 00:00:30 gives
    // 30.
    EXPECT_EQ(timesOf(rec), (std::vector<int32_t>{86398, -1, -1, 30}));
    EXPECT_EQ(rec.rawRso2[0], 71.2f);
    EXPECT_EQ(rec.rawOxHb[0], 0.5f);
    EXPECT_EQ(rec.rawDxHb[0], 0.2f);
    EXPECT_EQ(rec.rawToHb[0], 0.5f + 0.2f);  // recomputed, not read
    // An error sample has -1 in the sum as well, not the -2 that adding its two parts would give.
    for (float v : {rec.rawRso2[2], rec.rawOxHb[2], rec.rawDxHb[2], rec.rawToHb[2]}) EXPECT_EQ(v, -1.0f);
    EXPECT_EQ(rec.rawRso2[3], 70.5f);
}

// A line continues the recording when its clock equals the previous line's or is one second later,
// and then its time is -1. Any other step, forward or back, stores the line's own time as an
// anchor.
TEST(CsvReader, TimeValuesOfDataLines) {
    struct Case {
        const char* name;
        std::u16string start;  // line 1 column 5
        std::vector<std::u16string> stamps;
        std::vector<int32_t> times;
    };
    // In the roll-over case 23:59:59 to 00:00:00 counts as one second, so no anchor appears, while
    // 23:59:50 to 00:00:00 is a gap of ten and stores 0. In the header case sample 0 becomes 8 *
    // 3600 = 28800, yet the next line is still compared with the first line's 10:00:00 and so
    // continues. In the short field case 10:00 is ignored, and the step to 10:00:05 is measured
    // from 10:00:00.
    const Case cases[] = {
        {"roll-over by one second continues",
         u"23時59分58",
         {u"23:59:58", u"23:59:59", u"23:59:59", u"00:00:00"},
         {86398, -1, -1, -1}},
        {"a jump of five seconds is an anchor", u"10時00分00", {u"10:00:00", u"10:00:05"}, {36000, 36005}},
        {"a jump backwards is an anchor", u"10時00分00", {u"10:00:00", u"10:00:01", u"09:00:00"}, {36000, -1, 32400}},
        {"midnight after a longer gap is an anchor", u"23時59分50", {u"23:59:50", u"00:00:00"}, {86390, 0}},
        {"sample 0 takes the header's start time", u"08時00分00", {u"10:00:00", u"10:00:00"}, {28800, -1}},
        {"a short time field keeps the previous time",
         u"10時00分00",
         {u"10:00:00", u"10:00", u"10:00:05"},
         {36000, -1, 36005}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string text = u"VX31,ID 0000000000001,測定日時,2020年,01月02日," + c.start +
                              u"\r\n,,終了時刻,,,00時00分00\r\n" + kHeader.substr(kHeader.find(u"測定時刻"));
        for (const auto& s : c.stamps) text += s + u",00:00:00,60.00,1.00000,0.50000,1.50000\r\n";
        EXPECT_EQ(timesOf(decode(cp932(text))), c.times);
    }
}

TEST(CsvReader, RestartWordMakesAnAnchorEvenOneSecondLater) {
    // The word sits in column 6, after the sum. Without it the second line would be one second on
    // and give -1. The third line repeats that clock and continues from the new anchor.
    const auto rec = decode(cp932(kHeader + u"23:59:58,x,1,1,1\n23:59:59,x,1,1,1,0,restart\n23:59:59,x,1,1,1\n"));
    EXPECT_EQ(timesOf(rec), (std::vector<int32_t>{86398, 86399, -1}));
}

TEST(CsvReader, MissingColumnHeadKeepsTheStartingValue) {
    std::u16string text = kHeader;
    // The search finds the column head, and 11 is the length of dxHb[Index]. With the unit gone
    // the head no longer matches, so the values 0.2 and 0.3 below it are ignored and the sum is
    // oxHb alone.
    text.replace(text.find(u"dxHb[Index]"), 11, u"dxHb");
    text += u"23:59:58,0,71.20,0.50000,0.20000,0\r\n23:59:58,0,71.00,0.51000,0.30000,0\r\n";
    const auto rec = decode(cp932(text));
    ASSERT_EQ(rec.sampleCount, 2);
    EXPECT_EQ(rec.rawDxHb[0], 0.0f);
    EXPECT_EQ(rec.rawDxHb[1], 0.0f);
    EXPECT_EQ(rec.rawToHb[1], 0.51f);
}

TEST(CsvReader, ValuesCarryOverAndToHbIsRecomputed) {
    const std::u16string lines =
        u"10:00:00,0,60.5,1.25,0.5,999\n"
        u"10:00:00,0,,,\n"               // empty fields give 0
        u"10:00:01\n"                    // fields not present keep their values
        u"10:00:01,0,12abc,-0.5,0.25\n"  // leading number only; a negative oxHb
        u"10:00:02,0,ER,1e-1,Eh\n";      // "ER..." is -1; other text is 0
    const auto rec = decode(cp932(kHeader + lines));
    ASSERT_EQ(rec.sampleCount, 5);
    // Columns are rSO2, oxHb, dxHb and the sum. The first row gives 1.25 + 0.5 = 1.75 whatever the
    // 999 says. In the fourth row a negative oxHb makes the sum -1 instead of -0.25. In the last
    // row the error in rSO2 leaves the sum at 0.1, because rSO2 takes no part in it.
    const std::vector<std::array<float, 4>> expected = {{60.5f, 1.25f, 0.5f, 1.75f},
                                                        {0.0f, 0.0f, 0.0f, 0.0f},
                                                        {0.0f, 0.0f, 0.0f, 0.0f},
                                                        {12.0f, -0.5f, 0.25f, -1.0f},
                                                        {-1.0f, 0.1f, 0.0f, 0.1f}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec.rawRso2[i], expected[i][0]);
        EXPECT_EQ(rec.rawOxHb[i], expected[i][1]);
        EXPECT_EQ(rec.rawDxHb[i], expected[i][2]);
        EXPECT_EQ(rec.rawToHb[i], expected[i][3]);
    }
}

TEST(CsvReader, HeaderFields) {
    struct Case {
        std::u16string line1, line2;
        std::u16string id;
        int32_t year, month, day, hour, minute, second, endHour;
    };
    // A character of the ID that is not a digit becomes 0 and a short ID is filled with zeros on
    // the right, so 12a45 reads as 1204500000000. Dates and times count only at full width: 1月2日
    // gives nothing, while 1月2日xx is long enough, and its month is 1 but its day is 0 because the
    // digit is not where a two-digit day stands. A year of three digits gives 0.
    const Case cases[] = {
        {u",ID 0000000012345,測定日時,2009年,01月02日,03時04分05", u",,終了時刻,,,06時07分08", u"0000000012345", 9, 1,
         2, 3, 4, 5, 6},
        {u",ID 12a45,x,1999年,1月2日,3時4分5", u",,,,,", u"1204500000000", 99, 0, 0, 0, 0, 0, 0},
        {u",ID 1,x,2024年,1月2日xx,3時4分5秒xx", u",,,,,", u"1000000000000", 24, 1, 0, 3, 0, 0, 0},
        {u",ID,x,209年", u"", u"0000000000000", 0, 0, 0, 0, 0, 0, 0},
        {u"", u"", u"0000000000000", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.line1));
        auto rec = freshRecord();
        rec.startMonth = 77;  // fields the file does not give become 0
        // The heads line completes the three header lines, so nothing is left to be read as a
        // sample. An empty line1 leaves just the tag, which is enough for the file to be accepted.
        const std::u16string text = u"VX31" + c.line1 + u"\r\n" + c.line2 + u"\r\nheads\r\n";
        const auto bytes = cp932(text);
        ASSERT_EQ(decodeCsvMeasurement(rec, bytes.data(), bytes.size()), ReadFailure::None);
        EXPECT_EQ(rec.deviceId, c.id);
        EXPECT_EQ(rec.startYear, c.year);
        EXPECT_EQ(rec.startMonth, c.month);
        EXPECT_EQ(rec.startDay, c.day);
        EXPECT_EQ(rec.startHour, c.hour);
        EXPECT_EQ(rec.startMinute, c.minute);
        EXPECT_EQ(rec.startSecond, c.second);
        EXPECT_EQ(rec.endHour, c.endHour);
        EXPECT_EQ(rec.sampleCount, 0);
    }
}

TEST(CsvReader, EncodingsReadIdentically) {
    const auto reference = decode(cp932(kExample));
    // Big-endian UTF-16 is not in this list because the reader refuses it, as the next test shows.
    for (const auto& bytes : {utf8Bom(kExample), utf16(kExample, false)}) {
        const auto rec = decode(bytes);
        EXPECT_EQ(rec.deviceId, reference.deviceId);
        EXPECT_EQ(rec.startYear, reference.startYear);
        EXPECT_EQ(rec.endSecond, reference.endSecond);
        ASSERT_EQ(rec.sampleCount, reference.sampleCount);
        EXPECT_EQ(timesOf(rec), timesOf(reference));
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(rec.rawRso2[i], reference.rawRso2[i]);
            EXPECT_EQ(rec.rawOxHb[i], reference.rawOxHb[i]);
            EXPECT_EQ(rec.rawDxHb[i], reference.rawDxHb[i]);
        }
    }
    // LF alone reads like CR LF.
    std::u16string lf = kExample;
    // Erases the CR of each pair and searches again until no pair is left.
    for (size_t at; (at = lf.find(u"\r\n")) != std::u16string::npos;) lf.erase(at, 1);
    EXPECT_EQ(timesOf(decode(cp932(lf))), timesOf(reference));
}

// A refused file must leave the record untouched. Only a wrong format brings a message along; a
// file that cannot be opened or is big-endian gives just its reason.
TEST(CsvReader, RefusedFiles) {
    TempDir dir;
    // A directory with a file's name: it exists, but it cannot be read as a file.
    std::filesystem::create_directory(dir.file("folder.csv"));
    ScriptedServices services;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // empty name: not written
        ReadFailure why;
        bool message;
    };
    const std::vector<Case> cases = {
        {"be.csv", utf16(kExample, true), ReadFailure::Utf16BigEndian, false},
        {"missing.csv", {}, ReadFailure::CannotOpen, false},
        {"folder.csv", {}, ReadFailure::CannotOpen, false},
        {"empty.csv", {}, ReadFailure::WrongFormat, true},
        {"short.csv", cp932(u"VX3"), ReadFailure::WrongFormat, true},
        {"binary.csv", {'P', 'Z', '4', '8', 0, 0}, ReadFailure::WrongFormat, true},
        {"lower.csv", cp932(u"vx31,ID 1\r\n"), ReadFailure::WrongFormat, true},
        {"utf8-no-bom-japanese.csv", cp932(u"測定,VX31"), ReadFailure::WrongFormat, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // The name decides what is written, not the byte list: empty.csv has no bytes either, but
        // it must exist on disk to be refused for its format.
        if (name != "missing.csv" && name != "folder.csv") dir.write(name, c.bytes);
        auto rec = freshRecord();
        // Marker values, checked after the read to show that nothing was overwritten.
        rec.startHour = 7;
        rec.sampleCount = 3;
        const ReadResult read = readCsvMeasurement(rec, services, dir.u16(name));
        EXPECT_EQ(read.failure, c.why);
        EXPECT_EQ(sourceWords(read.message), c.message ? u"フォーマットが異なります。" : u"");
        EXPECT_TRUE(services.messages.empty());  // the caller shows it
        EXPECT_EQ(rec.startHour, 7);
        EXPECT_EQ(rec.sampleCount, 3);
    }
}

TEST(CsvReader, HugeFilesAreRefusedBeforeBeingRead) {
    TempDir dir;
    dir.write("huge.csv", cp932(kExample));
    // The start of the file is still the valid example, so its size, one byte over the limit, is
    // the only reason to refuse it.
    std::filesystem::resize_file(dir.file("huge.csv"), kMaxCsvFileBytes + 1);  // sparse
    ScriptedServices services;
    auto rec = freshRecord();
    EXPECT_EQ(readCsvMeasurement(rec, services, dir.u16("huge.csv")).failure, ReadFailure::CannotOpen);
    EXPECT_TRUE(services.messages.empty());
}

// A record that was cut at the maximum before must not keep saying so once a
// smaller file is read into it, as after a binary read; a refused file
// leaves it as it was.
TEST(CsvReader, ReadingClearsTheCutAtTheMaximum) {
    auto rec = freshRecord();
    rec.stoppedAtMaximum = true;
    const auto bad = cp932(u"vx31,ID 1\r\n");
    EXPECT_EQ(decodeCsvMeasurement(rec, bad.data(), bad.size()), ReadFailure::WrongFormat);
    EXPECT_TRUE(rec.stoppedAtMaximum);
    const auto good = cp932(kExample);
    ASSERT_EQ(decodeCsvMeasurement(rec, good.data(), good.size()), ReadFailure::None);
    EXPECT_FALSE(rec.stoppedAtMaximum);
}

TEST(CsvReader, LastLineWithoutLineFeedIsLost) {
    std::u16string text = kExample;
    // Drops the final CR LF, so the restart line is no longer ended and three of the four samples
    // remain.
    text.resize(text.size() - 2);
    EXPECT_EQ(decode(cp932(text)).sampleCount, 3);
}

TEST(CsvReader, AVeryLongLineCostsOneSample) {
    // The first long line has its excess after the value columns, the second inside a value and
    // then in thousands of empty columns. The short line at the end shows that the reader is back
    // in step.
    std::u16string text = kHeader + u"10:00:00,0,61,1,0.5," + std::u16string(100000, u'x') + u"\r\n" + u"10:00:00,0," +
                          std::u16string(50000, u'7') + u"," + std::u16string(50000, u',') +
                          u"\r\n10:00:01,0,62,2,0.5\r\n";
    for (const auto& bytes : {cp932(text), utf8Bom(text), utf16(text, false)}) {
        const auto rec = decode(bytes);
        ASSERT_EQ(rec.sampleCount, 3);
        EXPECT_EQ(rec.rawRso2[0], 61.0f);
        // Only the first 30 characters of a field count.
        EXPECT_EQ(rec.rawRso2[1], static_cast<float>(std::stod(std::string(30, '7'))));
        EXPECT_EQ(rec.rawRso2[2], 62.0f);
    }
}

TEST(CsvReader, FieldsAreCutAfterThirtyCharacters) {
    // "restart" followed by many blanks is cut to 30 characters, which are
    // not the word alone: no restart.
    const std::u16string longRestart = u"restart" + std::u16string(40, u' ');
    // The field is cut to the word and 23 blanks. Sample 0 takes 23:59:58 from the header, and the
    // second line is one second after the first line's clock, so it continues.
    const auto rec = decode(cp932(kHeader + u"10:00:00,0,1,1,1\n10:00:01,0,1,1,1,0," + longRestart + u"\n"));
    EXPECT_EQ(timesOf(rec), (std::vector<int32_t>{86398, -1}));
}

TEST(CsvReader, YearIsWrittenBackAsReadRoundTrip) {
    TempDir dir;
    ScriptedServices services;
    const auto original = decode(cp932(kExample));
    const auto path = dir.u16("a.csv");
    ASSERT_TRUE(writeMeasurementCsv(original, services, path, false, 1));
    // The record holds the year as 9, so the writer has to put the century back to reproduce
    // 2009年.
    EXPECT_EQ(dir.read("a.csv"), cp932(kExample));  // byte for byte

    auto again = freshRecord();
    ASSERT_TRUE(readCsvMeasurement(again, services, path).ok());
    EXPECT_EQ(again.startYear, 9);
    EXPECT_EQ(timesOf(again), timesOf(original));
}

// A file is read in pieces through a read buffer, twice. Whatever the size of
// the buffer, and so wherever lines and long lines are cut, the record is the
// one its bytes give when decoded at once.
TEST(CsvReader, AFileReadInPiecesGivesTheRecordOfItsBytes) {
    std::u16string body;
    for (int i = 0; i < 120; ++i) {
        const std::u16string clock = u"10:" + std::u16string(i % 60 < 10 ? u"0" : u"") + toU16(i % 60) + u":00";
        switch (i % 6) {
            case 0:
                body += clock + u",0,61." + toU16(i) + u",0.5,-0.25,0\r\n";
                break;
            case 1:
                body += clock + u",0,ERROR,ERROR,ERROR,ERROR,restart\r\n";
                break;
            case 2:
                body += clock + u",0,6\r2,1,0.5,x,測定\r\n";
                break;  // a CR inside a field
            case 3:
                // In UTF-8 this run is 4500 bytes, longer than the 4096-byte buffer, and in code
                // page 932 it is 3000 bytes with none in the ASCII range.
                body += clock + u",0,62," + std::u16string(1500, u'あ') + u",1\r\n";
                break;  // no cut in the run
            case 4:
                body += clock + u",0,63,2," + std::u16string(700, u'7') + u"," + std::u16string(300, u',') + u"\n";
                break;
            default:
                // Only the CR directly before the LF belongs to the line end. The other stays in
                // the field, where the leading number is still 0.001.
                body += clock + u",0,64,3,1e-3\r\r\n";
                break;
        }
    }
    // Line 0 itself longer than the smaller buffers.
    const std::u16string text = u"VX31,ID 0000000012345" + std::u16string(900, u'測') + kHeader.substr(21) + body;

    TempDir dir;
    ScriptedServices services;
    int index = 0;
    for (const auto& bytes : {cp932(text), utf8Bom(text), utf16(text, false)}) {
        const auto expected = decode(bytes);
        // Keeps the comparison below from passing on two nearly empty records.
        ASSERT_GT(expected.sampleCount, 100);
        const std::string name = "pieces" + std::to_string(index++) + ".csv";
        dir.write(name, bytes);
        // The odd size can end a piece between the two bytes of a UTF-16 unit or of a code page
        // 932 character.
        for (const size_t buffer : {size_t{16}, size_t{37}, size_t{64}, size_t{4096}, kCsvReadBufferBytes}) {
            SCOPED_TRACE(::testing::Message() << name << ", buffer " << buffer);
            auto rec = freshRecord();
            ASSERT_EQ(readCsvFile(rec, services, dir.u16(name), buffer), ReadFailure::None);
            EXPECT_EQ(rec.deviceId, expected.deviceId);
            EXPECT_EQ(
                std::vector<int32_t>({rec.startYear, rec.startMonth, rec.startDay, rec.startHour, rec.startMinute,
                                      rec.startSecond, rec.endHour, rec.endMinute, rec.endSecond, rec.capacity}),
                std::vector<int32_t>({expected.startYear, expected.startMonth, expected.startDay, expected.startHour,
                                      expected.startMinute, expected.startSecond, expected.endHour, expected.endMinute,
                                      expected.endSecond, expected.capacity}));
            ASSERT_EQ(rec.sampleCount, expected.sampleCount);
            const auto n = static_cast<size_t>(rec.sampleCount);
            EXPECT_EQ(timesOf(rec), timesOf(expected));
            for (const auto member : {&MeasurementRecord::rawRso2, &MeasurementRecord::rawOxHb,
                                      &MeasurementRecord::rawDxHb, &MeasurementRecord::rawToHb}) {
                // Compares bits, not values, so even 0.0 against -0.0 would count as a difference.
                // Only the samples in use are compared.
                EXPECT_EQ(0, std::memcmp((rec.*member).data(), (expected.*member).data(), n * sizeof(float)));
            }
        }
    }
}

}  // namespace
}  // namespace vx31
