// SPDX-License-Identifier: Apache-2.0
#pragma once
// The cells of the tables for analysis programs: comma- or tab-separated,
// quoted only where a cell holds the separator, a quote or a line break
// (doubled quotes inside, as pandas, R and spreadsheets read them), numbers
// with a point, and an empty cell for a value that is not known.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/MeasurementRecord.h"

namespace vx31 {

// Tabs for a name ending in ".tsv" (any letter case), commas otherwise.
char separatorForTable(std::u16string_view path);

// `text` as valid UTF-8: each byte that is not part of valid UTF-8 becomes
// U+FFFD.
std::string validUtf8(std::string_view text);

// `text` as one cell, valid UTF-8 (validUtf8): quoted when it holds
// `separator`, '"', '\n' or '\r'.
void appendCell(std::string& out, std::string_view text, char separator);

// A figure rounded to six decimals without trailing zeros ("50", "12.5");
// empty when not finite.
std::string decimalCell(double v);
// A value read from the file (single precision) in its shortest exact form;
// empty when not finite.
void appendSampleValue(std::string& out, float v);

// A count of half seconds as seconds: "12", "12.5", "-0.5".
void appendHalfSecondsCell(std::string& out, int64_t halfSeconds);

// The header's start date as days since 1970-01-01; none when the header
// holds no valid date.
std::optional<int64_t> headerDateDays(const MeasurementRecord& record);

// "YYYY-MM-DDThh:mm:ss" of `halfSeconds` after 00:00 of day `days` (days
// since 1970-01-01), with ".0" or ".5" when `tenths`.
void appendIsoDateTime(std::string& out, int64_t days, int64_t halfSeconds, bool tenths);

}  // namespace vx31
