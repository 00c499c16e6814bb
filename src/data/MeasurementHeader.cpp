// SPDX-License-Identifier: Apache-2.0
#include "data/MeasurementHeader.h"

#include "data/CsvText.h"

namespace vx31 {

namespace {

// parseBinaryHeader reads the fixed fields from bytes 0 to 14, so the ID occupies bytes 15 to 27.
constexpr size_t kDeviceIdOffset = 15;
constexpr size_t kDeviceIdLength = 13;

// Value of the (at most two) leading digits of the field from `from` on.
int32_t twoDigitsAt(std::u16string_view field, size_t from) { return leadingDigitsValue(field.substr(from, 2)); }

// The list's scan reads no further than this many characters after the magic.
constexpr size_t kCsvStampScanLimit = 65;

}  // namespace

// Looks only at what follows the last full stop, and accepts it all lower or all upper case:
// "a.csv" and "a.CSV" are Csv, while "a.Csv" is None.
MeasurementKind measurementKindOf(std::u16string_view path) {
    const auto dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos) return MeasurementKind::None;
    const std::u16string_view ext = path.substr(dot + 1);
    if (ext == u"vmr" || ext == u"VMR") return MeasurementKind::Binary;
    if (ext == u"csv" || ext == u"CSV") return MeasurementKind::Csv;
    return MeasurementKind::None;
}

// Fails only on a missing magic. A file cut later still yields a header, so callers need
// presentBytes to tell real zeros from absent bytes. Times and dates are not range-checked here.
std::optional<BinaryHeader> parseBinaryHeader(const uint8_t* data, size_t size) {
    if (size < 4 || data[0] != 'P' || data[1] != 'Z' || data[2] != '4' || data[3] != '8') return std::nullopt;
    // Bytes beyond the end of a file cut inside its header read as zero.
    auto byteAt = [&](size_t offset) -> uint8_t { return offset < size ? data[offset] : 0; };
    auto bcd = [&](size_t offset) { return decodeBcdByte(byteAt(offset)); };
    BinaryHeader h;
    h.startYear = bcd(4);
    h.startMonth = bcd(5);
    h.startDay = bcd(6);
    h.startHour = bcd(7);
    h.startMinute = bcd(8);
    h.startSecond = bcd(9);
    h.endHour = bcd(10);
    h.endMinute = bcd(11);
    h.endSecond = bcd(12);
    // Low byte first: 0x10 then 0x0E gives 0x0E10, or 3600.
    h.plannedCount = byteAt(13) | (static_cast<uint32_t>(byteAt(14)) << 8);
    for (size_t k = 0; k < kDeviceIdLength; ++k) {
        const uint8_t c = byteAt(kDeviceIdOffset + k);
        // Any other byte, including the zero of a cut file, leaves the character as BinaryHeader
        // initialised it.
        if (c >= '0' && c <= '9') h.deviceId[k] = static_cast<char16_t>(c);
    }
    h.presentBytes = size < kBinaryHeaderSize ? size : kBinaryHeaderSize;
    return h;
}

// The magic, "VX31" as the first four characters: in every encoding these
// are exactly the bytes of the four ASCII letters.
CsvStart parseCsvStart(const uint8_t* bytes, size_t size) {
    CsvStart s;
    const auto encoding = detectTextEncoding(bytes, size, &s.markBytes);
    if (!encoding) {
        s.failure = CsvHeaderFailure::Utf16BigEndian;
        return s;
    }
    s.encoding = *encoding;
    const bool wide = s.encoding == TextEncoding::Utf16Le;
    const size_t magicBytes = wide ? 8 : 4;
    static const uint8_t kMagic[] = {'V', 'X', '3', '1'};
    // Checking the length first keeps the loop from reading past a short file.
    bool magic = size - s.markBytes >= magicBytes;
    const uint8_t* head = bytes + s.markBytes;
    for (size_t k = 0; magic && k < 4; ++k) {
        // In UTF-16 LE each letter is its ASCII byte followed by a zero byte, hence the step of
        // two.
        magic = head[k * (wide ? 2 : 1)] == kMagic[k] && (!wide || head[2 * k + 1] == 0);
    }
    if (!magic) s.failure = CsvHeaderFailure::WrongMagic;
    // Set even after a wrong magic, when it may lie beyond the end, so check failure first.
    s.textStart = s.markBytes + magicBytes;
    return s;
}

bool CsvHeaderFields::field(int64_t line, int64_t column, std::u16string_view f) {
    CsvHeader& h = header_;
    if (line == 0) {
        if (column == 1) {
            for (size_t k = 0; k < kDeviceIdLength; ++k) {
                // A short ID is filled with zeros on the right: "ID 12" becomes 12 and eleven
                // zeros.
                const char16_t c = k + 3 < f.size() ? f[k + 3] : u'0';  // after "ID "
                h.deviceId[k] = (c >= u'0' && c <= u'9') ? c : u'0';
            }
        } else {
            startField(column, f);
        }
    } else if (line == 1) {
        // The end time is in column 5 of both forms the writer produces, smoothed or not. In
        // "12時34分56" the pairs start at 0, 3 and 6.
        if (column == 5 && f.size() >= 8) {
            h.endHour = twoDigitsAt(f, 0);
            h.endMinute = twoDigitsAt(f, 3);
            h.endSecond = twoDigitsAt(f, 6);
        }
    } else if (line == 2) {
        // Columns are found by title, so their order may vary; a repeated title takes the last
        // position.
        if (f == u"測定時刻") {
            h.timeColumn = column;
        } else if (f == u"rSO2[%]") {
            h.rso2Column = column;
        } else if (f == u"oxHb[Index]") {
            h.oxColumn = column;
        } else if (f == u"dxHb[Index]") {
            h.dxColumn = column;
        }
    } else {
        return false;
    }
    return true;
}

// Shared by the full split and parseCsvHeader. A field too short for its offsets is ignored,
// leaving the earlier values.
void CsvHeaderFields::startField(int64_t column, std::u16string_view f) {
    CsvHeader& h = header_;
    if (column == 3 && f.size() >= 5) {
        h.startYear = leadingDigitsValue(f.substr(0, 4));
    } else if (column == 4 && f.size() >= 6) {
        h.startMonth = twoDigitsAt(f, 0);
        h.startDay = twoDigitsAt(f, 3);
    } else if (column == 5 && f.size() >= 8) {
        h.startHour = twoDigitsAt(f, 0);
        h.startMinute = twoDigitsAt(f, 3);
        h.startSecond = twoDigitsAt(f, 6);
    }
}

// Reads just the start date and time, without FieldSplitter. A failure of None does not promise
// that every start field was found.
CsvStamp parseCsvHeader(const std::vector<uint8_t>& bytes) {
    CsvStamp out;
    const CsvStart start = parseCsvStart(bytes.data(), bytes.size());
    out.failure = start.failure;
    if (start.failure != CsvHeaderFailure::None) return out;
    const auto text = decodeTextFile(bytes);
    if (!text) return out;  // not reached: the start was read
    const std::u16string_view t = *text;

    CsvHeaderFields fields;
    std::u16string field;
    int64_t fieldIndex = 0;
    size_t read = 0;
    // Starting after the magic, the first character is normally the comma that closes field 0. A
    // line as the writer forms it, with a 13-character ID and a four-digit year, ends at the 45th
    // counted character, within the limit.
    for (size_t k = 4; k < t.size() && read < kCsvStampScanLimit; ++k) {
        const char16_t c = t[k];
        if (c == u'\r' && k + 1 < t.size() && t[k + 1] == u'\n') continue;  // CR LF reads as one line feed
        ++read;
        if (c != u',' && c != u'\n') {
            field.push_back(c);
            continue;
        }
        // Fields are delivered only at a separator, so one cut off by the limit or the end of text
        // is dropped.
        fields.startField(fieldIndex, field);
        if (fieldIndex == 5) break;
        ++fieldIndex;
        field.clear();
    }
    out.header = fields.header();
    return out;
}

}  // namespace vx31
