// SPDX-License-Identifier: Apache-2.0
#include "library/ListLine.h"

#include <vector>

#include "platform/SystemServices.h"

namespace vx31 {

namespace {

// Turns a file name and the recording start in its header into one line of the list.
// readRecordingStampDetailed picks the binary or CSV reader by kind, and both read just the head
// of the file. FormatListLine then joins the name column from FormatNameColumn with the date from
// listLineDate. Reading and formatting share no state, so a line can still be formatted from a
// zero stamp when the read failed.
StampRead readBinaryStamp(FileSystem& files, std::u16string_view path, RecordingStamp& stamp) {
    const auto head = files.readFileHead(path, kBinaryStampEnd);
    if (!head) return StampRead::CannotOpen;
    const auto header = parseBinaryHeader(*head);
    if (!header) return StampRead::WrongMagic;
    // A header cut short after the magic leaves the missing fields at zero.
    stamp = {header->startYear, header->startMonth,  header->startDay,
             header->startHour, header->startMinute, header->startSecond};
    return StampRead::Recognised;
}

StampRead readCsvStamp(FileSystem& files, std::u16string_view path, RecordingStamp& stamp) {
    const auto head = files.readFileHead(path, kCsvStampBytes);
    if (!head) return StampRead::CannotOpen;
    const CsvStamp read = parseCsvHeader(*head);
    switch (read.failure) {
        case CsvHeaderFailure::Utf16BigEndian:
            return StampRead::CannotOpen;  // not readable as text
        case CsvHeaderFailure::WrongMagic:
            return StampRead::WrongMagic;
        case CsvHeaderFailure::None:
            break;
    }
    const CsvHeader& h = read.header;
    stamp = {h.startYear, h.startMonth, h.startDay, h.startHour, h.startMinute, h.startSecond};
    return StampRead::Recognised;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

StampRead readRecordingStampDetailed(FileSystem& files, std::u16string_view path, MeasurementKind kind,
                                     RecordingStamp& stamp) {
    // Cleared before any reader runs, because the readers write the stamp only on success; callers
    // that list a file despite a failed read rely on the zeros.
    stamp = RecordingStamp{};
    switch (kind) {
        case MeasurementKind::Binary:
            return readBinaryStamp(files, path, stamp);
        case MeasurementKind::Csv:
            return readCsvStamp(files, path, stamp);
        case MeasurementKind::None:
            break;
    }
    // A kind of None ends here without the file being touched.
    return StampRead::WrongMagic;
}

bool ReadRecordingStamp(FileSystem& files, std::u16string_view path, MeasurementKind kind, RecordingStamp& stamp) {
    return readRecordingStampDetailed(files, path, kind, stamp) == StampRead::Recognised;
}

std::u16string FormatNameColumn(std::u16string_view fileName, std::u16string_view marker) {
    int width = 0;
    size_t cut = 0;
    for (size_t i = 0; i < fileName.size(); ++i) {
        width += displayColumns(fileName[i]);
        // The unit at `cut` is itself left out, which makes room for the marker. With 20
        // one-column letters the width reaches 14 at i = 13, so 13 letters stay; the ellipsis (two
        // columns) and the space of kOpenedCutMarker bring that to 16.
        if (width < kNameColumns - 1) cut = i;
    }
    std::u16string out(fileName);
    if (width > kNameColumns) {
        // Never leave half of a surrogate pair at the end of the cut name.
        if (cut > 0 && isHighSurrogate(fileName[cut - 1])) --cut;
        out = std::u16string(fileName.substr(0, cut));
        out += marker;
    } else if (width >= 1 && width < kNameColumns) {
        // A name of exactly 16 columns is neither cut nor padded, and an empty name stays empty.
        out.append(static_cast<size_t>(kNameColumns - width), u' ');
    }
    return out;
}

Message listLineDate(const RecordingStamp& stamp) {
    // Two-digit and four-digit years come out alike: 24 and 2024 both give 2024. A zero stamp
    // shows the year 2000 with month and day 0.
    return Message(MessageId::ListLineDate,
                   {2000 + stamp.year % 100, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second});
}

std::u16string FormatListLine(std::u16string_view fileName, const RecordingStamp& stamp, std::u16string_view marker,
                              MessageWording words) {
    std::u16string line = FormatNameColumn(fileName, marker);
    line += u' ';
    line += words(listLineDate(stamp));
    return line;
}

}  // namespace vx31
