// SPDX-License-Identifier: Apache-2.0
// The headers of both files, read in one place: the extension rule, the
// binary header with its digit rule and cut headers, and the start of a CSV
// file (byte-order mark and magic).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MeasurementHeader.h"

namespace vx31 {
namespace {

// Feeds hand-written paths, bytes and cells to the header parsers and compares the results with
// written-out values; no file is opened. A path gives the kind, parseBinaryHeader takes the bytes
// of a binary file, and parseCsvStart finds the encoding and the place where a CSV file's text
// goes on. CsvHeaderFields then collects the cells of the first three CSV lines one at a time. The
// binary tests share the header built by the helper below.
TEST(MeasurementHeader, KindNeedsOneCaseOfTheExtension) {
    // Only the last extension of the file name counts: "x.tar.vmr" is binary, while a dot in a
    // folder name gives no kind. A name that is nothing but the extension still has its kind.
    const std::pair<std::u16string, MeasurementKind> cases[] = {
        {u"/d/x.vmr", MeasurementKind::Binary},  {u"/d/x.VMR", MeasurementKind::Binary},
        {u"/d/x.csv", MeasurementKind::Csv},     {u"/d/x.CSV", MeasurementKind::Csv},
        {u"/d/x.Vmr", MeasurementKind::None},    {u"/d/x.txt", MeasurementKind::None},
        {u"/d.vmr/x", MeasurementKind::None},    {u"/d/x", MeasurementKind::None},
        {u"x.tar.vmr", MeasurementKind::Binary}, {u".csv", MeasurementKind::Csv},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(measurementKindOf(path), kind) << std::string(path.begin(), path.end());
}

std::vector<uint8_t> header(const std::string& id) {
    // The bytes 0x1A and 0xA5, as start and end second, hold digits that aren't decimal. The last
    // two bytes are the planned count, low byte first.
    std::vector<uint8_t> b = {'P', 'Z', '4', '8', 0x09, 0x12, 0x31, 0x23, 0x59, 0x1A, 0x00, 0x01, 0xA5, 0x34, 0x12};
    b.insert(b.end(), id.begin(), id.end());
    // The filler isn't zero, so a parser reading bytes behind the ID by mistake would show it.
    b.resize(kBinaryHeaderSize, 0xEE);
    return b;
}

TEST(MeasurementHeader, BinaryHeaderFieldsAndTheDigitRule) {
    // The ID has 13 characters. "/" and ":" are the direct neighbours of "0" and "9" in ASCII, so
    // they test both ends of the digit range.
    const auto h = parseBinaryHeader(header("12345abc9 0/:"));
    ASSERT_TRUE(h.has_value());
    // A BCD byte is read up to its first digit that isn't decimal: 0x1A gives 1, not 10, and 0xA5
    // gives 0, not 5.
    EXPECT_EQ(std::vector<int32_t>({h->startYear, h->startMonth, h->startDay, h->startHour, h->startMinute,
                                    h->startSecond, h->endHour, h->endMinute, h->endSecond}),
              std::vector<int32_t>({9, 12, 31, 23, 59, 1, 0, 1, 0}));
    EXPECT_EQ(h->plannedCount, 0x1234u);
    EXPECT_EQ(h->deviceId, u"1234500090000");  // every byte that is not a digit reads as "0"
    EXPECT_EQ(h->presentBytes, kBinaryHeaderSize);
    EXPECT_TRUE(h->holdsStartStamp());
    EXPECT_TRUE(h->holdsDeviceId());
}

TEST(MeasurementHeader, BinaryHeaderCutShortReadsZeroBeyondItsEnd) {
    const auto full = header("0000000054321");
    struct Case {
        size_t size;
        bool stamp, id;
        int32_t second;
        std::u16string deviceId;
    };
    // The sizes stand on both sides of each limit. The start second is at offset 9, so 10 bytes
    // complete the start stamp; the ID ends at offset 27, so 28 bytes complete it. With 27 bytes
    // its last digit is missing and reads as zero, turning 54321 into 54320.
    const Case cases[] = {
        {4, false, false, 0, u"0000000000000"}, {9, false, false, 0, u"0000000000000"},
        {10, true, false, 1, u"0000000000000"}, {27, true, false, 1, u"0000000054320"},
        {28, true, true, 1, u"0000000054321"},  {100, true, true, 1, u"0000000054321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The size of 100 is larger than the header, so the copy is limited to the bytes there
        // are, and the resize below adds zeros behind them.
        std::vector<uint8_t> bytes(full.begin(),
                                   full.begin() + static_cast<std::ptrdiff_t>(std::min(c.size, full.size())));
        bytes.resize(c.size, 0);
        const auto h = parseBinaryHeader(bytes);
        // Four bytes are enough for a result, since only the magic decides whether there is one.
        // Callers have to ask holdsStartStamp and holdsDeviceId before relying on those fields.
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->holdsStartStamp(), c.stamp);
        EXPECT_EQ(h->holdsDeviceId(), c.id);
        EXPECT_EQ(h->startSecond, c.second);
        EXPECT_EQ(h->deviceId, c.deviceId);
        // Bytes behind the header aren't counted as present.
        EXPECT_EQ(h->presentBytes, std::min(c.size, kBinaryHeaderSize));
    }
}

TEST(MeasurementHeader, BinaryMagicMustBeExact) {
    // The first string needs its explicit length, or it would end before the zero byte. The last
    // two are shorter than the magic and must be refused as well.
    for (const std::string bad :
         {std::string("PZ4\0", 4), std::string("PZ49"), std::string("pz48"), std::string("PZ"), std::string()}) {
        EXPECT_FALSE(parseBinaryHeader(std::vector<uint8_t>(bad.begin(), bad.end())).has_value()) << bad;
    }
}

TEST(MeasurementHeader, CsvStartFollowsTheByteOrderMark) {
    struct Case {
        std::string bytes;
        CsvHeaderFailure failure;
        TextEncoding encoding;
        size_t mark, textStart;
    };
    // The text starts behind the mark and the magic: 4 bytes without a mark, 3 + 4 = 7 in UTF-8
    // and 2 + 8 = 10 in UTF-16. The UTF-16 literals are split because "\0" directly followed by
    // "3" or "1" would be read as one octal escape. In the last case the high byte of the final
    // character is 1, so the magic fails although its low byte matches.
    const Case cases[] = {
        {"VX31,ID", CsvHeaderFailure::None, TextEncoding::Cp932, 0, 4},
        {"\xEF\xBB\xBFVX31,", CsvHeaderFailure::None, TextEncoding::Utf8, 3, 7},
        {std::string("\xFF\xFEV\0X\0"
                     "3\0"
                     "1\0",
                     10),
         CsvHeaderFailure::None, TextEncoding::Utf16Le, 2, 10},
        {std::string("\xFE\xFF\0V\0X", 6), CsvHeaderFailure::Utf16BigEndian, TextEncoding::Cp932, 0, 0},
        {"VX3", CsvHeaderFailure::WrongMagic, TextEncoding::Cp932, 0, 4},
        {"vx31", CsvHeaderFailure::WrongMagic, TextEncoding::Cp932, 0, 4},
        {"", CsvHeaderFailure::WrongMagic, TextEncoding::Cp932, 0, 4},
        {std::string("\xFF\xFEV\0X\0"
                     "3\0"
                     "1\x01",
                     10),
         CsvHeaderFailure::WrongMagic, TextEncoding::Utf16Le, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto s = parseCsvStart(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(s.failure, c.failure);
        // Big-endian text is refused outright, so the remaining fields carry no promise.
        if (c.failure == CsvHeaderFailure::Utf16BigEndian) continue;
        EXPECT_EQ(s.encoding, c.encoding);
        EXPECT_EQ(s.markBytes, c.mark);
        // The text position has a meaning only when the magic was found.
        if (c.failure == CsvHeaderFailure::None) EXPECT_EQ(s.textStart, c.textStart);
    }
}

// The reader's header fields: line 0 the ID and the start (the year as
// written), line 1 the end, line 2 the column heads; short fields leave
// their values.
TEST(MeasurementHeader, CsvHeaderFieldsByLineAndColumn) {
    CsvHeaderFields fields;
    const std::vector<std::vector<std::u16string>> lines = {
        {u"", u"ID 12x45", u"測定日時", u"2009年", u"12月31日", u"23時59分58"},
        {u"", u"", u"終了時刻", u"", u"", u"00時01分02"},
        {u"経過時間", u"dxHb[Index]", u"測定時刻", u"rSO2[%]", u"toHb[Index]"},
    };
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t c = 0; c < lines[l].size(); ++c) EXPECT_TRUE(fields.field(l, c, lines[l][c]));
    // The header ends after three lines; false tells the caller that this cell belongs to the
    // samples.
    EXPECT_FALSE(fields.field(3, 0, u"10:00:00"));
    const CsvHeader& h = fields.header();
    // The "x" reads as 0 and the missing digits are added on the right, unlike in the export,
    // which pads on the left.
    EXPECT_EQ(h.deviceId, u"1204500000000");
    EXPECT_EQ(std::vector<int32_t>({h.startYear, h.startMonth, h.startDay, h.startHour, h.startMinute, h.startSecond,
                                    h.endHour, h.endMinute, h.endSecond}),
              std::vector<int32_t>({2009, 12, 31, 23, 59, 58, 0, 1, 2}));
    // Columns are found by their titles, not their positions, so a reordered file works. The oxHb
    // title is absent here and gives -1.
    EXPECT_EQ(std::vector<int64_t>({h.timeColumn, h.rso2Column, h.oxColumn, h.dxColumn}),
              std::vector<int64_t>({2, 3, -1, 1}));

    CsvHeaderFields shortFields;
    // Each of these is shorter than its full form, for example 4 characters against the 5 of
    // "2009年", so the fields stay at their initial 0.
    shortFields.field(0, 3, u"999年");
    shortFields.field(0, 4, u"1月2日");
    shortFields.field(0, 5, u"1時2分3");
    EXPECT_EQ(shortFields.header().startYear, 0);
    EXPECT_EQ(shortFields.header().startMonth, 0);
    EXPECT_EQ(shortFields.header().startHour, 0);
}

}  // namespace
}  // namespace vx31
