// SPDX-License-Identifier: Apache-2.0
#pragma once
// The options of nirs-vx31-tool, defined once and shared by every command
// that takes them, on CLI11: GNU conventions ("--opt value", "--opt=value",
// "--" ending the options), strict values (an integer out of range or with
// trailing text is refused, never clipped or wrapped) and one line naming
// the option and what it accepts when a value is bad.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Smoothing.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace vx31::tool {

// A usage problem found while the options are read: the whole message,
// naming the option and what it accepts ("--zoom must be 0..4, not '9'").
struct UsageProblem : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "nirs-vx31-tool COMMAND: MESSAGE" and "Try 'nirs-vx31-tool COMMAND
// --help'." on standard error. Returns kExitUsage.
int usageError(const std::string& command, const std::string& message);

// Strict number syntax: optional '-' (when lo < 0) and digits for integers;
// digits with at most one point for decimals. False on anything else,
// overflow included.
bool parseInteger(const std::string& text, long long lo, long long hi, long long* value);
bool parseUnsigned64(const std::string& text, uint64_t* value);
bool parseDecimal(const std::string& text, double* value);

// An integer option within lo..hi ("--zoom must be 0..4, not '9'"); `set`
// takes its value. `shown` is how the range is named, when not "lo..hi".
CLI::Option* addInteger(CLI::App& app, const std::string& name, long long lo, long long hi,
                        std::function<void(long long)> set, const std::string& shown = {});
// The same, into `value`.
CLI::Option* addInteger(CLI::App& app, const std::string& name, long long lo, long long hi, long long& value,
                        const std::string& shown = {});
// An option whose text `accept` turns into its value, or refuses (false):
// then "NAME must be ACCEPTED, not 'TEXT'".
CLI::Option* addChecked(CLI::App& app, const std::string& name, const std::string& accepted,
                        std::function<bool(const std::string&)> accept);
// A decimal option within lo..hi; `shown` names the range.
CLI::Option* addDecimal(CLI::App& app, const std::string& name, double lo, double hi, bool loIncluded, double& value,
                        const std::string& shown);

// --average N, the moving-average box of the viewer (data/Smoothing.h), its
// help in usecases/SmoothingWords.h. `zeroIsRaw`: 0 is taken as 1, which
// `stats` accepted before the box's 1 meant the raw values; the value never
// goes further than this parser.
CLI::Option* addAverage(CLI::App& app, Smoothing& smoothing, bool zeroIsRaw = false);
CLI::Option* addAverage(CLI::App& app, std::function<void(Smoothing)> set, bool zeroIsRaw = false);

// A measurement file argument, required: its name must end in .vmr, .VMR,
// .csv or .CSV (a usage error otherwise, before any file is touched).
CLI::Option* addMeasurementFile(CLI::App& app, const std::string& name, std::string& path);
// A required positional argument taken as it is (an output name, a folder).
CLI::Option* addPath(CLI::App& app, const std::string& name, std::string& path);
// An option that takes two values ("--add ONSET LABEL"), named `shown`.
CLI::Option* addPair(CLI::App& app, const std::string& name, const std::string& shown,
                     std::vector<std::string>& values);

// An option whose value is free text, taken as it is.
CLI::Option* addText(CLI::App& app, const std::string& name, const std::string& shown,
                     std::function<void(const std::string&)> set);

// An option without a value.
CLI::Option* addFlag(CLI::App& app, const std::string& name, bool& on);
// Makes `option` one that must be given ("--seed is required").
void require(CLI::Option* option);

// Whether `path` names a measurement by the viewer's extension rule.
bool isMeasurementName(const std::string& path);

// `text` on one line: control characters as \n, \t, \r or \xHH and the
// backslash doubled, so that one name per line can always be split and read
// back. Other bytes (UTF-8 or not) stay as they are.
std::string oneLine(const std::string& text);

}  // namespace vx31::tool
