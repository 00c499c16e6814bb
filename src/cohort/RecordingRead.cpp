// SPDX-License-Identifier: Apache-2.0
#include "cohort/RecordingRead.h"

#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "data/MeasurementHeader.h"
#include "platform/SystemServices.h"

namespace vx31 {

// Reads one measurement and puts a failure into words. The file name alone chooses the reader; a
// wrong format or encoding is worded from the failure code, and for other failures the path is
// looked up afterwards to find the cause.
std::string readRecording(MeasurementRecord& record, FileSystem& files, const std::u16string& path) {
    const MeasurementKind kind = measurementKindOf(path);
    if (kind == MeasurementKind::None) return "not a measurement file name (extension vmr, VMR, csv or CSV)";
    const ReadResult read = kind == MeasurementKind::Binary ? readBinaryMeasurement(record, files, path)
                                                            : readCsvMeasurement(record, files, path);
    if (read.ok()) return {};
    switch (read.failure) {
        case ReadFailure::WrongFormat:
            return kind == MeasurementKind::Binary ? "not a VX31 binary measurement file (no \"PZ48\" magic)"
                                                   : "not a VX31 CSV measurement file (no \"VX31\" at the start)";
        case ReadFailure::Utf16BigEndian:
            return "UTF-16 big-endian text is not supported";
        case ReadFailure::CannotOpen:
        case ReadFailure::None:
            break;
    }
    // CannotOpen covers read errors as well as a failed open, so the directory entry has to narrow
    // it down. The empty case comes first because front() needs an entry, and what no test
    // explains gets the broad last text.
    const auto entries = files.findFiles(path);
    if (entries.empty()) return "no such file";
    if (entries.front().targetMissing) return "no such file (a symbolic link to a missing file)";
    if (entries.front().isDirectory) return "is a directory";
    return "cannot be read (unreadable, not a regular file or too large)";
}

}  // namespace vx31
