// SPDX-License-Identifier: Apache-2.0
#pragma once
// One line of the measurement list: the file name padded or cut to a fixed
// number of display columns, then the recording date and time read from the
// file's header. The list box uses a fixed-pitch font, so the dates line up.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/MeasurementHeader.h"
#include "platform/Message.h"

namespace vx31 {

class FileSystem;

// Recording start as the header gives it: a two-digit year from a binary
// file, a four-digit one from a CSV file; all zero where nothing was read.
struct RecordingStamp {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    bool operator==(const RecordingStamp&) const = default;
};

enum class StampRead { Recognised, WrongMagic, CannotOpen };

// Reads the stamp from the header of a `Binary` or `Csv` file (the header
// parsers of data/MeasurementHeader.h) and tells why
// it was not recognised: the file could not be opened (for CSV: as text, so
// a UTF-16 big-endian file counts as unopenable) or its magic ("PZ48",
// "VX31") is wrong. `stamp` is all zero where it was not read.
StampRead readRecordingStampDetailed(FileSystem& files, std::u16string_view path, MeasurementKind kind,
                                     RecordingStamp& stamp);

// Whether the header was recognised; see readRecordingStampDetailed.
bool ReadRecordingStamp(FileSystem& files, std::u16string_view path, MeasurementKind kind, RecordingStamp& stamp);

// Cut markers: lines built by the open command end a cut name in the
// ellipsis and a space, lines built by the SD card import and the removal
// command in the ellipsis alone.
inline constexpr std::u16string_view kOpenedCutMarker = u"\u2026 ";
inline constexpr std::u16string_view kRebuiltCutMarker = u"\u2026";

// Display columns of the name column.
constexpr int kNameColumns = 16;

// Columns a UTF-16 unit takes in the list font: two above U+00FF, else one.
inline int displayColumns(char16_t c) { return c > 0x00FF ? 2 : 1; }

// The name padded with spaces to 16 columns, or cut and ended with `marker`
// when it is wider.
std::u16string FormatNameColumn(std::u16string_view fileName, std::u16string_view marker);

// The date and time of a line (MessageId::ListLineDate, in the source
// wording "YYYY年MM月DD日 hh:mm:ss"), the year shown as 2000 + year % 100.
Message listLineDate(const RecordingStamp& stamp);

// "<name column> <date>", the date in `words`.
std::u16string FormatListLine(std::u16string_view fileName, const RecordingStamp& stamp, std::u16string_view marker,
                              MessageWording words = sourceWords);

}  // namespace vx31
