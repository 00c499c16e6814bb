#include "interchange/EdfMeasurement.h"

#include <edflib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "interchange/EdfFlush.h"
#include "interchange/EdfScratchFile.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

// EDFlib counts annotation times in units of 100 microseconds.
constexpr long long kEdfTicksPerHalfSecond = 5000;

struct StartDateTime {
    int year, month, day, hour, minute, second;
};

// The header's date (two-digit years are 2000 + year, as in the date line)
// advanced by the part's start; nullopt for a date that does not exist.
std::optional<StartDateTime> startOf(const MeasurementRecord& r, int64_t startHalfSeconds) {
    using namespace std::chrono;
    const int fullYear = r.startYear < 100 ? r.startYear + 2000 : r.startYear;
    const year_month_day date{year{fullYear}, month{static_cast<unsigned>(r.startMonth)},
                              day{static_cast<unsigned>(r.startDay)}};
    if (r.startMonth < 1 || r.startDay < 1 || !date.ok()) return std::nullopt;
    const int64_t seconds = startHalfSeconds / 2;
    const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int64_t inDay = seconds - days * 86400;
    const year_month_day d{sys_days{date} + std::chrono::days{days}};
    return StartDateTime{static_cast<int>(d.year()),
                         static_cast<int>(static_cast<unsigned>(d.month())),
                         static_cast<int>(static_cast<unsigned>(d.day())),
                         static_cast<int>(inDay / 3600),
                         static_cast<int>(inDay / 60 % 60),
                         static_cast<int>(inDay % 60)};
}

// Closes the EDFlib handle on every path out of the encoder.
struct EdfHandle {
    int h;
    bool closed = false;
    ~EdfHandle() {
        if (!closed) edfclose_file(h);
    }
    bool close() {
        closed = true;
        return edfclose_file(h) == 0;
    }
};

bool setUpSignals(int h, const MeasurementRecord& record, const EdfPart& part, const StartDateTime& start) {
    for (int s = 0; s < 4; ++s) {
        const auto& range = kEdfSignals[static_cast<size_t>(s)];
        if (edf_set_samplefrequency(h, s, 2) || edf_set_physical_maximum(h, s, range.physicalMax) ||
            edf_set_physical_minimum(h, s, range.physicalMin) || edf_set_digital_maximum(h, s, kEdfDigitalMax) ||
            edf_set_digital_minimum(h, s, kEdfDigitalMin) || edf_set_label(h, s, range.label) ||
            edf_set_physical_dimension(h, s, range.unit))
            return false;
    }
    if (edf_set_startdatetime(h, start.year, start.month, start.day, start.hour, start.minute, start.second) ||
        edf_set_equipment(h, "VX31") || edf_set_recording_additional(h, toUtf8(record.deviceId).c_str()))
        return false;
    // EDFlib stores one annotation per annotation signal and data record;
    // give it enough signals for every annotation of this file.
    const size_t records = part.digital[0].size() / 2;
    const size_t perRecord = (part.annotations.size() + records - 1) / records;
    if (perRecord > 64) return false;
    return edf_set_number_of_annotation_signals(h, static_cast<int>(std::max<size_t>(1, perRecord))) == 0;
}

}  // namespace

std::u16string edfPartPath(const std::u16string& path, int n) {
    if (n <= 1) return path;
    const std::u16string suffix = u"-" + toU16(n);
    if (path.size() > 4 && equalsIgnoreAsciiCase(std::u16string_view(path).substr(path.size() - 4), u".edf"))
        return path.substr(0, path.size() - 4) + suffix + path.substr(path.size() - 4);
    return path + suffix;
}

std::optional<std::vector<uint8_t>> encodeEdfPart(const MeasurementRecord& record, const EdfPart& part) {
    const auto start = startOf(record, part.startHalfSeconds);
    if (!start || part.digital[0].empty() || part.digital[0].size() % 2 != 0) return std::nullopt;
    EdfScratchFile scratch;
    if (!scratch.valid()) return std::nullopt;
    const QuietEdfFlushes quiet;
    const int h = edfopen_file_writeonly(scratch.path().c_str(), EDFLIB_FILETYPE_EDFPLUS, 4);
    if (h < 0) return std::nullopt;
    EdfHandle handle{h};
    if (!setUpSignals(h, record, part, *start)) return std::nullopt;

    short buf[8];
    const size_t records = part.digital[0].size() / 2;
    for (size_t k = 0; k < records; ++k) {
        for (size_t s = 0; s < 4; ++s) {
            buf[2 * s] = part.digital[s][2 * k];
            buf[2 * s + 1] = part.digital[s][2 * k + 1];
        }
        if (edf_blockwrite_digital_short_samples(h, buf)) return std::nullopt;
    }
    for (const auto& a : part.annotations) {
        const long long duration = a.durationHalfSeconds < 0 ? -1 : a.durationHalfSeconds * kEdfTicksPerHalfSecond;
        if (edfwrite_annotation_utf8(h, a.onsetHalfSeconds * kEdfTicksPerHalfSecond, duration, a.text.c_str()))
            return std::nullopt;
    }
    if (!handle.close()) return std::nullopt;
    return scratch.contents();
}

EdfWriteResult writeMeasurementEdf(const MeasurementRecord& record, FileSystem& files, const std::u16string& path,
                                   const EdfSettings& settings) {
    EdfWriteResult result;
    const auto parts = planEdfParts(record, settings.smoothed);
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
        auto bytes = encodeEdfPart(record, parts[n]);
        if (!bytes) {
            result.failedPath = target;
            result.error = "cannot be encoded (the start date is not valid for EDF+)";
            return result;
        }
        if (files.fileExists(target)) {
            result.failedPath = target;
            result.error = "exists already; not replaced";
            return result;
        }
        encoded.push_back(std::move(*bytes));
    }
    for (size_t n = 0; n < parts.size(); ++n) {
        const std::u16string target = edfPartPath(path, static_cast<int>(n + 1));
        if (!files.writeNewFile(target, encoded[n])) {
            // Half an export would look complete in an analysis tool: take
            // back the files this call has just created.
            for (const auto& made : result.written) {
                std::error_code ec;
                std::filesystem::remove(std::filesystem::path(toUtf8(made)), ec);
            }
            result.written.clear();
            result.failedPath = target;
            result.error = "cannot be written";
            return result;
        }
        result.written.push_back(target);
    }
    result.ok = true;
    return result;
}

}  // namespace vx31
