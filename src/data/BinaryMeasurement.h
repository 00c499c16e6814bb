#pragma once
// The binary measurement file the device writes on its SD card: a 32-byte
// header (magic "PZ48", BCD date and times, planned record count, 13-digit
// device ID) followed by 16-byte records, one per half second.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/MeasurementHeader.h"
#include "data/MeasurementRecord.h"
#include "data/ReadResult.h"

namespace vx31 {

class FileSystem;

constexpr size_t kBinaryRecordSize = 16;
// Largest file the reader loads. Every record yields at least one sample, so
// a file beyond the record's maximum sample count can add nothing; the limit
// leaves room above 14 days of records (38.7 MB) and refuses anything huge
// before it is read into memory.
constexpr size_t kMaxBinaryFileBytes = 64u * 1024u * 1024u;

// Fills the record from the bytes of a binary file. Returns false, leaving
// the record untouched, when the magic is not "PZ48". Does not show
// messages and does not touch the file system.
bool decodeBinaryMeasurement(MeasurementRecord& record, const uint8_t* data, size_t size);

// Reads the file at `path` into the record. CannotOpen (no message) when the
// file cannot be opened or exceeds kMaxBinaryFileBytes; WrongFormat with
// "フォーマットが異なります。" when the magic is wrong; the record is unchanged
// in both cases. Shows nothing and creates nothing: the caller makes sure
// the device's archive folder exists after a successful read.
ReadResult readBinaryMeasurement(MeasurementRecord& record, FileSystem& files, const std::u16string& path);

}  // namespace vx31
