#pragma once
// The binary measurement file the device writes on its SD card: a 32-byte
// header (magic "PZ48", BCD date and times, planned record count, 13-digit
// device ID) followed by 16-byte records, one per half second.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/MeasurementRecord.h"
#include "data/ReadFailure.h"

namespace vx31 {

class SystemServices;

constexpr size_t kBinaryHeaderSize = 32;
constexpr size_t kBinaryRecordSize = 16;
// Largest file the reader loads. Every record yields at least one sample, so
// a file beyond the record's maximum sample count can add nothing; the limit
// leaves room above 14 days of records (38.7 MB) and refuses anything huge
// before it is read into memory.
constexpr size_t kMaxBinaryFileBytes = 64u * 1024u * 1024u;

// Decodes a one-byte date or time field: the byte written in upper-case
// hexadecimal without a leading zero, read as the decimal number its leading
// digits form (0x59 -> 59, 0x1A -> 1, 0xA5 -> 0).
int32_t decodeBcdByte(uint8_t b);

// Fills the record from the bytes of a binary file. Returns false, leaving
// the record untouched, when the magic is not "PZ48". Does not show
// messages and does not touch the file system.
bool decodeBinaryMeasurement(MeasurementRecord& record, const uint8_t* data, size_t size);

// Reads the file at `path` into the record. False without a message when the
// file cannot be opened (or exceeds kMaxBinaryFileBytes); "フォーマットが異な
// ります。" and false when the magic is wrong (the record is unchanged in both
// cases). On success the device's archive folder below `workingDirectory` is
// created when missing (a failure there is ignored).
bool readBinaryMeasurement(MeasurementRecord& record, SystemServices& services, const std::u16string& workingDirectory,
                           const std::u16string& path, ReadFailure* failure = nullptr);

}  // namespace vx31
