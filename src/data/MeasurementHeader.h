// SPDX-License-Identifier: Apache-2.0
#pragma once
// The headers of the two measurement files, read in one place: which file a
// path names, the binary file's 32-byte header and the CSV file's first
// lines. The readers, the list's recording stamps, the SD card import and
// the command-line tool all take the header from here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextCodec.h"

namespace vx31 {

enum class MeasurementKind { None, Binary, Csv };

// The kind of a path from the text after its last ".": exactly "vmr"/"VMR"
// (binary) or "csv"/"CSV"; any other text (mixed case included) names no
// measurement file.
MeasurementKind measurementKindOf(std::u16string_view path);

// The binary file's header: magic "PZ48", nine BCD bytes (start date and
// time, end time), the planned record count and the 13-character device ID.
constexpr size_t kBinaryHeaderSize = 32;
constexpr size_t kBinaryStampEnd = 10;     // magic and the six start bytes
constexpr size_t kBinaryDeviceIdEnd = 28;  // ... end time, count and the ID

struct BinaryHeader {
    int32_t startYear = 0, startMonth = 0, startDay = 0;  // two-digit year
    int32_t startHour = 0, startMinute = 0, startSecond = 0;
    int32_t endHour = 0, endMinute = 0, endSecond = 0;
    uint32_t plannedCount = 0;  // as the device wrote it; the reader counts the samples itself
    // Every byte that is not a decimal digit reads as "0".
    std::u16string deviceId = u"0000000000000";
    // Header bytes the file holds (at most 32). Fields beyond them read as
    // zero; callers that must not guess (the archive) look at this.
    size_t presentBytes = 0;

    bool holdsStartStamp() const { return presentBytes >= kBinaryStampEnd; }
    bool holdsDeviceId() const { return presentBytes >= kBinaryDeviceIdEnd; }
};

// Decodes a one-byte date or time field: the byte written in upper-case
// hexadecimal without a leading zero, read as the decimal number its leading
// digits form (0x59 -> 59, 0x1A -> 1, 0xA5 -> 0). The table serves the
// record loop of the binary reader as well.
constexpr std::array<int8_t, 256> makeBcdTable() {
    std::array<int8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const int hi = b >> 4, lo = b & 0x0F;
        // Without a leading zero the text is one digit for b < 0x10.
        if (hi == 0) {
            t[b] = static_cast<int8_t>(lo <= 9 ? lo : 0);
        } else if (hi > 9) {
            t[b] = 0;  // starts with a letter
        } else {
            t[b] = static_cast<int8_t>(lo <= 9 ? hi * 10 + lo : hi);
        }
    }
    return t;
}
inline constexpr std::array<int8_t, 256> kBcdTable = makeBcdTable();
inline int32_t decodeBcdByte(uint8_t b) { return kBcdTable[b]; }

// The header at the start of `size` bytes of a binary file (a whole file or
// its first bytes); nullopt unless the first four bytes are "PZ48".
std::optional<BinaryHeader> parseBinaryHeader(const uint8_t* data, size_t size);
inline std::optional<BinaryHeader> parseBinaryHeader(const std::vector<uint8_t>& bytes) {
    return parseBinaryHeader(bytes.data(), bytes.size());
}

// The CSV file's header: "VX31" as the first four characters after any
// byte-order mark, then three lines (the ID and the start, the end time and
// the smoothing, the column heads).
enum class CsvHeaderFailure { None, Utf16BigEndian, WrongMagic };

// How the text starts: its encoding and the bytes of the mark and the magic
// (`textStart`, where line 0 begins). `bytes` must hold the first
// kCsvStartBytes of the file, or all of a shorter one.
constexpr size_t kCsvStartBytes = 3 + 8;
struct CsvStart {
    CsvHeaderFailure failure = CsvHeaderFailure::None;
    TextEncoding encoding = TextEncoding::Cp932;
    size_t markBytes = 0;  // the byte-order mark
    size_t textStart = 0;  // the mark and the magic
};
CsvStart parseCsvStart(const uint8_t* bytes, size_t size);

struct CsvHeader {
    std::u16string deviceId = u"0000000000000";
    int32_t startYear = 0;  // as written: four digits
    int32_t startMonth = 0, startDay = 0, startHour = 0, startMinute = 0, startSecond = 0;
    int32_t endHour = 0, endMinute = 0, endSecond = 0;
    int64_t timeColumn = -1, rso2Column = -1, oxColumn = -1, dxColumn = -1;  // -1: head missing
};

// Takes the header's fields one by one as a splitter ends them (line 0 is
// the text after the magic; fields are at most 30 characters). A field that
// is too short to hold its value leaves that value as it was.
class CsvHeaderFields {
public:
    // False from line 3 on: the header has ended.
    bool field(int64_t line, int64_t column, std::u16string_view f);
    // The date and time fields 3 to 5 of line 0 on their own (the list's
    // scan counts its fields over line ends).
    void startField(int64_t column, std::u16string_view f);
    const CsvHeader& header() const { return header_; }

private:
    CsvHeader header_;
};

// The recording start from the first bytes of a CSV file, as the
// measurement list reads it: the magic, then at most 65 characters, fields
// ended by commas and line feeds (CR LF is one line feed) and counted on
// over line ends, up to the end of field 5. Only the start fields are set.
// `bytes` should hold the first kCsvStampBytes of the file.
constexpr size_t kCsvStampBytes = 256;
struct CsvStamp {
    CsvHeaderFailure failure = CsvHeaderFailure::None;
    CsvHeader header;
};
CsvStamp parseCsvHeader(const std::vector<uint8_t>& bytes);

}  // namespace vx31
