// SPDX-License-Identifier: Apache-2.0
#include "LoadFile.h"

#include <cstdio>

#include "CommandLine.h"
#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "library/ListCommands.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31::tool {

// Reads one measurement file into a record and turns a failure into a short reason on standard
// error. loadOrReport resets the record, calls loadMeasurementFile and hands the reason it gets to
// reportFileError. loadMeasurementFile picks the reader by the extension, and looks the path up in
// the file system only after a failed read, to find a narrower reason.
bool loadMeasurementFile(MeasurementRecord& record, SystemServices& services, const std::u16string& path,
                         LoadPurpose purpose, std::string* error) {
    // Lets each failure below be a single return statement; a caller that passes no error string
    // still gets false.
    auto fail = [&](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    const MeasurementKind kind = measurementKindOf(path);
    if (kind == MeasurementKind::None) return fail("not a measurement file name (extension vmr, VMR, csv or CSV)");

    const ReadResult read = kind == MeasurementKind::Binary ? readBinaryMeasurement(record, services, path)
                                                            : readCsvMeasurement(record, services, path);
    if (read.ok()) {
        // After the read, because the device ID passed on comes from the record that the reader
        // has just filled.
        if (kind == MeasurementKind::Binary && purpose == LoadPurpose::Convert)
            ensureDeviceFolder(services, services.currentDirectory(), record.deviceId);
        // The viewer shows what fits without a word; on the command line the
        // output would silently miss the end of the measurement.
        if (record.stoppedAtMaximum)
            std::fprintf(stderr,
                         "nirs-vx31-tool: %s: the measurement reaches the longest one the viewer holds (%d samples, "
                         "14 days); the rest of the file was not read\n",
                         oneLine(toUtf8(path)).c_str(), static_cast<int>(MeasurementRecord::kMaxSampleCount));
        return true;
    }
    // The reader's message, in the tool's words, ahead of the reason.
    if (!read.message.empty()) std::fprintf(stderr, "%s\n", toUtf8(services.words(read.message)).c_str());
    // A failure the reader has named returns from here. CannotOpen, and None as a fallback, go on
    // to the lookup below, so that a failed read still ends with a reason.
    switch (read.failure) {
        case ReadFailure::WrongFormat:
            return fail(kind == MeasurementKind::Binary ? "not a VX31 binary measurement file (no \"PZ48\" magic)"
                                                        : "not a VX31 CSV measurement file (no \"VX31\" at the start)");
        case ReadFailure::Utf16BigEndian:
            return fail("UTF-16 big-endian text is not supported");
        case ReadFailure::CannotOpen:
        case ReadFailure::None:
            break;
    }
    // Tell the usual reasons for a failed open apart.
    const auto entries = services.findFiles(path);
    if (entries.empty()) return fail("no such file");
    // front() needs the test for an empty list above it; what is left after these tests shares the
    // general reason at the end.
    if (entries.front().targetMissing) return fail("no such file (a symbolic link to a missing file)");
    if (entries.front().isDirectory) return fail("is a directory");
    return fail("cannot be read (unreadable, not a regular file or too large)");
}

bool loadOrReport(MeasurementRecord& record, SystemServices& services, const std::u16string& path,
                  LoadPurpose purpose) {
    // loadMeasurementFile does not reset the record itself, so one that was used before is cleared
    // here.
    record.initialise();
    std::string error;
    if (loadMeasurementFile(record, services, path, purpose, &error)) return true;
    reportFileError(path, error);
    return false;
}

void reportFileError(const std::u16string& path, const std::string& reason) {
    std::fprintf(stderr, "nirs-vx31-tool: %s: %s\n", oneLine(toUtf8(path)).c_str(), reason.c_str());
}

}  // namespace vx31::tool
