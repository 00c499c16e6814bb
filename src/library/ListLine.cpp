#include "library/ListLine.h"

#include <vector>

#include "data/BinaryMeasurement.h"
#include "data/CsvText.h"
#include "platform/SystemServices.h"
#include "platform/TextCodec.h"

namespace vx31 {

namespace {

// The CSV stamp needs the magic and at most 65 characters after it; 3 bytes
// per character (UTF-8) plus a byte-order mark stay well inside this.
constexpr size_t kCsvHeadBytes = 256;
constexpr size_t kCsvScanLimit = 65;

int32_t twoDigitsAt(std::u16string_view field, size_t from) { return leadingDigitsValue(field.substr(from, 2)); }

StampRead readBinaryStamp(FileSystem& files, std::u16string_view path, RecordingStamp& stamp) {
    const auto head = files.readFileHead(path, 10);
    if (!head) return StampRead::CannotOpen;
    const auto& b = *head;
    if (b.size() < 4 || b[0] != 'P' || b[1] != 'Z' || b[2] != '4' || b[3] != '8') return StampRead::WrongMagic;
    // A header cut short after the magic leaves the missing fields at zero.
    int32_t* fields[] = {&stamp.year, &stamp.month, &stamp.day, &stamp.hour, &stamp.minute, &stamp.second};
    for (size_t k = 0; k < 6 && 4 + k < b.size(); ++k) *fields[k] = decodeBcdByte(b[4 + k]);
    return StampRead::Recognised;
}

StampRead readCsvStamp(FileSystem& files, std::u16string_view path, RecordingStamp& stamp) {
    const auto head = files.readFileHead(path, kCsvHeadBytes);
    if (!head) return StampRead::CannotOpen;
    const auto text = decodeTextFile(*head);
    if (!text) return StampRead::CannotOpen;
    const std::u16string_view t = *text;
    if (t.substr(0, 4) != u"VX31") return StampRead::WrongMagic;

    std::u16string field;
    int fieldIndex = 0;
    size_t read = 0;
    for (size_t k = 4; k < t.size() && read < kCsvScanLimit; ++k) {
        const char16_t c = t[k];
        if (c == u'\r' && k + 1 < t.size() && t[k + 1] == u'\n') continue;  // CR LF reads as one line feed
        ++read;
        if (c != u',' && c != u'\n') {
            field.push_back(c);
            continue;
        }
        if (fieldIndex == 3 && field.size() > 4) {
            stamp.year = leadingDigitsValue(std::u16string_view(field).substr(0, 4));
        } else if (fieldIndex == 4 && field.size() > 5) {
            stamp.month = twoDigitsAt(field, 0);
            stamp.day = twoDigitsAt(field, 3);
        } else if (fieldIndex == 5 && field.size() > 7) {
            stamp.hour = twoDigitsAt(field, 0);
            stamp.minute = twoDigitsAt(field, 3);
            stamp.second = twoDigitsAt(field, 6);
        }
        if (fieldIndex == 5) break;
        ++fieldIndex;
        field.clear();
    }
    return StampRead::Recognised;
}

void appendPadded(std::u16string& out, int32_t value, int width) {
    std::u16string digits;
    int64_t v = value;
    const bool negative = v < 0;
    if (negative) v = -v;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        v /= 10;
    } while (v > 0);
    if (negative) digits.insert(digits.begin(), u'-');
    for (int k = static_cast<int>(digits.size()); k < width; ++k) out.push_back(u'0');
    out += digits;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

FileKind fileKindOf(std::u16string_view path) {
    const auto dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos) return FileKind::None;
    const std::u16string_view ext = path.substr(dot + 1);
    if (ext == u"vmr" || ext == u"VMR") return FileKind::Binary;
    if (ext == u"csv" || ext == u"CSV") return FileKind::Csv;
    return FileKind::None;
}

StampRead readRecordingStampDetailed(FileSystem& files, std::u16string_view path, FileKind kind,
                                     RecordingStamp& stamp) {
    stamp = RecordingStamp{};
    switch (kind) {
        case FileKind::Binary:
            return readBinaryStamp(files, path, stamp);
        case FileKind::Csv:
            return readCsvStamp(files, path, stamp);
        case FileKind::None:
            break;
    }
    return StampRead::WrongMagic;
}

bool ReadRecordingStamp(FileSystem& files, std::u16string_view path, FileKind kind, RecordingStamp& stamp) {
    return readRecordingStampDetailed(files, path, kind, stamp) == StampRead::Recognised;
}

std::u16string FormatNameColumn(std::u16string_view fileName, std::u16string_view marker) {
    int width = 0;
    size_t cut = 0;
    for (size_t i = 0; i < fileName.size(); ++i) {
        width += displayColumns(fileName[i]);
        if (width < kNameColumns - 1) cut = i;
    }
    std::u16string out(fileName);
    if (width > kNameColumns) {
        // Never leave half of a surrogate pair at the end of the cut name.
        if (cut > 0 && isHighSurrogate(fileName[cut - 1])) --cut;
        out = std::u16string(fileName.substr(0, cut));
        out += marker;
    } else if (width >= 1 && width < kNameColumns) {
        out.append(static_cast<size_t>(kNameColumns - width), u' ');
    }
    return out;
}

std::u16string FormatListLine(std::u16string_view fileName, const RecordingStamp& stamp, std::u16string_view marker) {
    std::u16string line = FormatNameColumn(fileName, marker);
    line += u' ';
    appendPadded(line, 2000 + stamp.year % 100, 4);
    line += u'年';
    appendPadded(line, stamp.month, 2);
    line += u'月';
    appendPadded(line, stamp.day, 2);
    line += u"日 ";
    appendPadded(line, stamp.hour, 2);
    line += u':';
    appendPadded(line, stamp.minute, 2);
    line += u':';
    appendPadded(line, stamp.second, 2);
    return line;
}

}  // namespace vx31
