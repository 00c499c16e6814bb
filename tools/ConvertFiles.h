// SPDX-License-Identifier: Apache-2.0
#pragma once
// Converting measurements into files of another format, for the commands
// that write one output per measurement (csv, edf): one file, or every
// measurement file of a folder into another folder. The commands bring the
// writer, the extension of the outputs and their own summary line; reading,
// smoothing, listing the folder, naming the outputs and reporting each file
// are done here, the same way for every format.

#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "data/Smoothing.h"

namespace vx31 {
class ConsoleServices;
class FileSystem;
class MeasurementRecord;
}  // namespace vx31

namespace vx31::tool {

// Writes `record`, read from `in`, to `out`: the arrays `smoothing` selects
// (applied to the record already). On failure sets the path that failed and the reason,
// and returns false.
// IN_DIR must be a folder; OUT_DIR a folder, or missing and then created.
// False after the reason is printed.
bool prepareFolders(ConsoleServices& services, const std::u16string& inDir, const std::u16string& outDir);

using MeasurementWriter = bool (*)(FileSystem& files, const MeasurementRecord& record, Smoothing smoothing,
                                   const std::u16string& in, const std::u16string& out, std::u16string* failedPath,
                                   std::string* error);

// Reads `in` into `record`, applies `smoothing` and hands the record to
// `write`. On failure
// sets the path that failed (the input, or what the writer names) and why.
bool convertMeasurement(ConsoleServices& services, MeasurementRecord& record, const std::u16string& in,
                        const std::u16string& out, Smoothing smoothing, MeasurementWriter write,
                        std::u16string* failedPath, std::string* error);

// convertMeasurement of one file, a failure reported on standard error.
// Returns the exit status.
int convertFile(ConsoleServices& services, const std::u16string& in, const std::u16string& out, Smoothing smoothing,
                MeasurementWriter write);

// NAME.EXT (the name up to its last dot) plus `extension`.
std::u16string stemOutputName(const std::u16string& name, std::u16string_view extension);

// What one measurement becomes: one file, or one file and, when a restart
// goes back in time, its continuations NAME-2.EXT, NAME-3.EXT, ... (EDF+).
enum class OutputFiles { One, WithContinuations };

// The output names of `names`, in their order, by the Distinct rule: NAME.EXT
// becomes NAME plus `extension`, unless that output meets another one; then
// each of them keeps its extension (NAME.EXT plus `extension`). Outputs meet
// when their names are equal and, with continuations, when one is NAME-N
// beside NAME (N from 2: the name NAME's continuation file would take). A
// name that keeps its extension may meet another plain one in turn, which
// then keeps its own, until no two outputs meet; full names never meet, as
// they end in a measurement file's extension, not a number.
std::vector<std::u16string> distinctOutputNames(const std::vector<std::u16string>& names, std::u16string_view extension,
                                                OutputFiles files = OutputFiles::One);

// Converts every measurement file of `inDir`, in the order of their names,
// into `outDir` (created when missing), named by distinctOutputNames, each
// announced on standard error as "[k/n] IN -> OUT" and its failure reported
// there, and ends with the line "IN_DIR: c converted, s skipped, f failed"
// (skipped: entries that are no measurement file). Nothing is converted when
// `inDir` is no folder or `outDir` is no folder and cannot be created.
// Returns the exit status: success when nothing failed.
int convertFolder(ConsoleServices& services, const std::u16string& inDir, const std::u16string& outDir,
                  Smoothing smoothing, std::u16string_view extension, MeasurementWriter write,
                  OutputFiles files = OutputFiles::One);

// The options and the run of a converting command (`command` is "csv" or
// "edf"): FILE OUT (FILE a measurement file's name) or --dir IN_DIR OUT_DIR,
// and --average N; one file through convertFile, a folder through
// convertFolder with `extension` and `files`.
CommandRun defineConversion(CLI::App& app, const std::string& command, std::u16string extension,
                            MeasurementWriter write, OutputFiles files = OutputFiles::One);

}  // namespace vx31::tool
