// SPDX-License-Identifier: Apache-2.0
#pragma once
// The binary measurement file the device writes on its SD card: a 32-byte
// header (magic "PZ48", BCD date and times, planned record count, 13-digit
// device ID) followed by 16-byte records, one per half second.

#include <cstddef>
#include <cstdint>
#include <optional>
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

// The samples a binary file gives, as the first pass of every read counts
// them: one for each time stamp and plain record, and for a resume record
// the break samples of its pause and one, up to the record's maximum
// (`stoppedAtMaximum` when the file holds more). Only the time and flag
// bytes of the records are looked at. Nullopt when the magic is not "PZ48".
struct BinarySampleCount {
    int32_t samples = 0;
    bool stoppedAtMaximum = false;
};
std::optional<BinarySampleCount> countBinarySamples(const uint8_t* data, size_t size);

// Fills the record from the bytes of a binary file: the samples are
// counted first, the arrays grown once to hold them (growCapacity: a record
// that has the room keeps its arrays), then decoded into them. Returns
// false, leaving the record untouched, when the magic is not "PZ48". Does
// not show messages and does not touch the file system.
bool decodeBinaryMeasurement(MeasurementRecord& record, const uint8_t* data, size_t size);

// The read buffer of the binary reader: big enough that a read costs few
// system calls, small enough to stay in the processor's cache.
constexpr size_t kBinaryReadBufferBytes = 256u * 1024u;

// Reads the file at `path` into the record as decodeBinaryMeasurement
// decodes its bytes, in two passes (count, then decode) through a buffer of
// `bufferBytes` (at least one record; tests pass small ones to cut the
// records between pieces), so that memory stays at the record's arrays and
// that buffer however long the file. CannotOpen when the file cannot be
// opened, is larger than kMaxBinaryFileBytes or a read fails; WrongFormat
// when the magic is wrong. The record is unchanged by a failure, except one
// in the second pass, which leaves it holding the samples read up to it.
ReadFailure readBinaryFile(MeasurementRecord& record, FileSystem& files, const std::u16string& path,
                           size_t bufferBytes);

// Reads the file at `path` into the record (readBinaryFile with the usual
// buffer). CannotOpen has no message; WrongFormat comes with
// "フォーマットが異なります。". Shows nothing and creates nothing: the caller
// makes sure the device's archive folder exists after a successful read.
ReadResult readBinaryMeasurement(MeasurementRecord& record, FileSystem& files, const std::u16string& path);

}  // namespace vx31
