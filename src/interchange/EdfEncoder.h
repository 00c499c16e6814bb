// SPDX-License-Identifier: Apache-2.0
#pragma once
// The bytes of one EDF+ file of a measurement: an EDF+C header with the
// four signals and one annotation signal, then the data records, each
// beginning with its time-keeping annotation. Written directly into memory
// in one pass; the safe file writer then creates the file.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "data/MeasurementRecord.h"
#include "interchange/EdfPlan.h"

namespace vx31 {

// Calendar date and time of day of a file's start.
struct EdfStartDateTime {
    int year, month, day, hour, minute, second;
};

// The header's date (two-digit years are 2000 + year, as in the date line)
// advanced by `startHalfSeconds`; nullopt when the header's date does not
// exist or the result lies outside the years EDF+ can date, 1985..2084.
std::optional<EdfStartDateTime> edfStartDateTime(const MeasurementRecord& record, int64_t startHalfSeconds);

// The complete bytes of one file; nullopt when its start cannot be dated.
// `prefiltering` is what was done to the values (data/Smoothing.h), written
// in every signal's prefiltering field (at most 80 printable ASCII
// characters), so the file tells how it was processed.
std::optional<std::vector<uint8_t>> encodeEdfPart(const MeasurementRecord& record, const EdfPart& part,
                                                  std::string_view prefiltering);

}  // namespace vx31
