// SPDX-License-Identifier: Apache-2.0
#include "interchange/EdfMeasurement.h"

#include <cerrno>
#include <memory>

#include "interchange/EdfMarkers.h"
#include "platform/InterruptedWrites.h"
#include "platform/PathEntry.h"
#include "platform/SystemError.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

std::u16string edfPartPath(const std::u16string& path, int n) {
    if (n <= 1) return path;
    std::u16string suffix = toU16(n);
    suffix.insert(suffix.begin(), u'-');
    if (path.size() > 4 && equalsIgnoreAsciiCase(std::u16string_view(path).substr(path.size() - 4), u".edf"))
        return path.substr(0, path.size() - 4) + suffix + path.substr(path.size() - 4);
    return path + suffix;
}

EdfWriteResult writeMeasurementEdf(const MeasurementRecord& record, FileSystem& files, const std::u16string& path,
                                   const EdfSettings& settings) {
    EdfWriteResult result;
    auto parts = planEdfParts(record, settings.smoothing.smoothed());
    result.cutTexts = addMarkerAnnotations(parts, settings.markers);
    if (parts.empty()) {
        result.failedPath = path;
        result.error = "the measurement has no samples";
        return result;
    }
    // Everything is encoded and every name checked before the first file is
    // created, so that most failures leave nothing to clean up.
    std::vector<std::vector<uint8_t>> encoded;
    for (size_t n = 0; n < parts.size(); ++n) {
        const std::u16string target = edfPartPath(path, static_cast<int>(n + 1));
        auto bytes = encodeEdfPart(record, parts[n], smoothingPrefiltering(settings.smoothing));
        if (!bytes) {
            result.failedPath = target;
            result.error = "cannot be encoded (the start date is not valid for EDF+, years 1985..2084)";
            return result;
        }
        if (files.fileExists(target)) {
            result.failedPath = target;
            result.cause = {EEXIST, systemErrorText(EEXIST)};
            return result;
        }
        encoded.push_back(std::move(*bytes));
    }
    // Stopped by a signal between two files, the export takes back the
    // files it has made, as it does on a failure, and names them as not
    // written (the writer forgot each the moment it was in place).
    std::vector<std::unique_ptr<RemoveOnInterrupt>> made;
    std::vector<std::unique_ptr<PendingOutput>> takenBack;
    for (size_t n = 0; n < parts.size(); ++n) {
        const std::u16string target = edfPartPath(path, static_cast<int>(n + 1));
        const FileWriteResult written = files.writeNewFileDetailed(target, encoded[n]);
        if (!written) {
            // Half an export would look complete in an analysis tool: take
            // back the files this call has just created.
            for (const auto& made : result.written) removeFileAt(pathToNative(made));
            result.written.clear();
            result.failedPath = target;
            result.cause = written;
            return result;
        }
        result.written.push_back(target);
        if (n + 1 < parts.size()) {
            made.push_back(std::make_unique<RemoveOnInterrupt>(pathToNative(target)));
            takenBack.push_back(std::make_unique<PendingOutput>(pathToNative(target)));
        }
    }
    result.ok = true;
    return result;
}

}  // namespace vx31
