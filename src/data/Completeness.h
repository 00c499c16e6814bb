// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether a measurement file holds the whole recording its header tells of.
// A card pulled while a file was copied leaves a file that reads without a
// fault but ends early: its samples are read and drawn as they are, and
// this verdict says that they are not all there was.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx31 {

class MeasurementRecord;

struct Completeness {
    bool complete = true;
    // The header's end minus its start, in half seconds (a day added when
    // the end is earlier), as MeasurementRecord::durationHalfSeconds.
    int64_t expectedHalfSeconds = 0;
    int32_t samples = 0;  // the samples read
    // Bytes after the last whole record of a binary file (a header cut short
    // counts whole), or of a CSV file's last line without its line end.
    int64_t trailingBytes = 0;
};

// How much earlier than the header's end time the last record of a complete
// binary file may lie, in half seconds. The end time holds the whole second
// of the last record (which lies at it or half a second after); a stop may
// come with that last record unwritten.
constexpr int64_t kEndTimeSlackHalfSeconds = 1;

// A binary file of `fileBytes` read into `record` is incomplete when it ends
// inside its header or a record, when it holds no record at all, or when its
// last record lies more than the slack before the header's end time.
// `lastRecordOfDay` is that record's time on the device's clock in half
// seconds: the last time stamp or resume record before it plus half a
// second a record (the header's start without one), so that pauses, restarts
// and a clock set back all compare as the device wrote them. The times are
// compared on the clock of day, the later one taken when they differ by more
// than half a day (a recording over midnight or of several days). A read
// stopped at the record's maximum is judged by its bytes only.
Completeness binaryCompleteness(const MeasurementRecord& record, uint64_t fileBytes, int64_t lastRecordOfDay);

// A CSV file is incomplete when its header lines are not all there or its
// last line has no line end (such a line is not read). Its times are not
// compared with its header: a table edited by hand may well leave rows out.
// `trailingBytes` are the bytes after the last line end that are not blank.
Completeness csvCompleteness(const MeasurementRecord& record, bool headerWhole, int64_t trailingBytes);

// The words the folder table's `warning` and `stats --text` tell an
// incomplete file with, in the tool's English: "incomplete: 310 samples of
// 1798 half-seconds; 5 bytes past the last whole record" (the last part only
// with such bytes). Empty for a complete file.
std::string completenessWarning(const Completeness& c);

}  // namespace vx31
