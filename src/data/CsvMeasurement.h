// SPDX-License-Identifier: Apache-2.0
#pragma once
// The CSV measurement file the viewer exports and reads back: three header
// lines ("VX31" and the start, the end and the smoothing, the column heads)
// and one line per sample, in code page 932 with CR LF line ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "data/ReadResult.h"
#include "platform/NewFile.h"

namespace vx31 {

class FileSystem;

// Largest CSV file the reader loads: well above 14 days of samples in code
// page 932 (about 120 MB) and above the rows a spreadsheet can save in
// UTF-16; larger files are refused before being read into memory.
constexpr size_t kMaxCsvFileBytes = 256u * 1024u * 1024u;

// The bytes of the export: the raw arrays, or the smoothed ones with line 2
// naming `averageLength`.
std::vector<uint8_t> formatMeasurementCsv(const MeasurementRecord& record, bool smoothed, int averageLength);

// Writes the export to `path`. The file is created only if it does not exist
// and appears complete or not at all; a failed result (with its cause) when
// it cannot be written (no message is shown).
FileWriteResult writeMeasurementCsv(const MeasurementRecord& record, FileSystem& files, const std::u16string& path,
                                    bool smoothed, int averageLength);

// Fills the record from the bytes of a CSV file (byte-order mark included).
// Returns ReadFailure::Utf16BigEndian for a UTF-16 big-endian file and
// WrongFormat when the text does not start with "VX31"; the record is then
// untouched. Shows no messages.
ReadFailure decodeCsvMeasurement(MeasurementRecord& record, const uint8_t* data, size_t size);

// Reads the file at `path` into the record in pieces through a read buffer
// of `bufferBytes` (readCsvMeasurement's holds a day's file whole; tests pass
// small ones to cut files into many pieces). Shows no messages.
ReadFailure readCsvFile(MeasurementRecord& record, FileSystem& files, const std::u16string& path, size_t bufferBytes);

// Reads the file at `path` into the record. CannotOpen when the file cannot
// be opened or is too large, Utf16BigEndian for UTF-16 big-endian text (both
// without a message); WrongFormat with "フォーマットが異なります。" when it
// does not start with "VX31". toHb is recomputed from oxHb and dxHb; the
// moving average is the caller's job. Shows nothing, creates nothing.
ReadResult readCsvMeasurement(MeasurementRecord& record, FileSystem& files, const std::u16string& path);

}  // namespace vx31
