#include "LoadFile.h"

#include <cstdio>

#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31::tool {

InputKind inputKindOf(std::u16string_view path) {
    const auto dot = path.find_last_of(u'.');
    if (dot == std::u16string_view::npos) return InputKind::None;
    const std::u16string_view ext = path.substr(dot + 1);
    if (ext == u"vmr" || ext == u"VMR") return InputKind::Binary;
    if (ext == u"csv" || ext == u"CSV") return InputKind::Csv;
    return InputKind::None;
}

bool loadMeasurementFile(MeasurementRecord& record, SystemServices& services, const std::u16string& path,
                         std::string* error) {
    auto fail = [&](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    const InputKind kind = inputKindOf(path);
    if (kind == InputKind::None) return fail("not a measurement file name (extension vmr, VMR, csv or CSV)");

    ReadFailure why = ReadFailure::None;
    record.stoppedAtMaximum = false;
    const bool ok = kind == InputKind::Binary
                        ? readBinaryMeasurement(record, services, services.currentDirectory(), path, &why)
                        : readCsvMeasurement(record, services, path, &why);
    if (ok) {
        // The viewer shows what fits without a word; on the command line the
        // output would silently miss the end of the measurement.
        if (record.stoppedAtMaximum)
            std::fprintf(stderr,
                         "nirs-vx31-tool: %s: the measurement reaches the longest one the viewer holds (%d samples, "
                         "14 days); the rest of the file was not read\n",
                         toUtf8(path).c_str(), static_cast<int>(MeasurementRecord::kMaxSampleCount));
        return true;
    }
    if (why == ReadFailure::WrongFormat) {
        return fail(kind == InputKind::Binary ? "not a VX31 binary measurement file (no \"PZ48\" magic)"
                                              : "not a VX31 CSV measurement file (no \"VX31\" at the start)");
    }
    // Tell the usual reasons for a failed open apart.
    const auto entries = services.findFiles(path);
    if (entries.empty()) return fail("no such file");
    if (entries.front().isDirectory) return fail("is a directory");
    if (kind == InputKind::Csv) {
        const auto head = services.readFile(path, kMaxCsvFileBytes);
        if (head && head->size() >= 2 && (*head)[0] == 0xFE && (*head)[1] == 0xFF)
            return fail("UTF-16 big-endian text is not supported");
    }
    return fail("cannot be read (unreadable, not a regular file or too large)");
}

bool loadOrReport(MeasurementRecord& record, SystemServices& services, const std::u16string& path) {
    record.initialise();
    std::string error;
    if (loadMeasurementFile(record, services, path, &error)) return true;
    reportFileError(path, error);
    return false;
}

void reportFileError(const std::u16string& path, const std::string& reason) {
    std::fprintf(stderr, "nirs-vx31-tool: %s: %s\n", toUtf8(path).c_str(), reason.c_str());
}

bool parseAverageLength(const std::string& text, int* n) {
    if (text.empty() || text.size() > 2) return false;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > 30) return false;
    *n = v;
    return true;
}

}  // namespace vx31::tool
