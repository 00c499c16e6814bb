// SPDX-License-Identifier: Apache-2.0
#pragma once
// Loading a measurement file for the subcommands: the kind comes from the
// extension by the viewer's own rule (measurementKindOf: "vmr"/"VMR" binary,
// "csv"/"CSV" CSV, anything else, "Vmr" included, is no measurement file).

#include <string>
#include <string_view>

#include "data/MeasurementHeader.h"
#include "data/MeasurementRecord.h"

namespace vx31 {
class SystemServices;
}

namespace vx31::tool {

// Whether a load may leave a trace: the commands that only read (info,
// dump, stats) create nothing; the converting ones make sure of the device
// folder of a binary file below the current directory, as the viewer's
// load does.
enum class LoadPurpose { ReadOnly, Convert };

// Reads `path` with the reader its extension names and computes nothing
// else (no moving average). On failure `error` gets a short English reason
// such as "no such file" or "not a VX31 measurement file"; the reader's own
// message (a wrong magic) goes to standard error first. For `Convert` a
// binary file ensures its device folder below the current directory.
// A measurement longer than the record holds is read up to the maximum and
// a note on standard error says the rest was not read.
bool loadMeasurementFile(MeasurementRecord& record, SystemServices& services, const std::u16string& path,
                         LoadPurpose purpose, std::string* error);

// loadMeasurementFile into a freshly initialised record, reporting a failure
// on standard error. False when the file could not be read.
bool loadOrReport(MeasurementRecord& record, SystemServices& services, const std::u16string& path, LoadPurpose purpose);

// "FILE: reason" on standard error, prefixed with the program name; the
// name on one line (see oneLine).
void reportFileError(const std::u16string& path, const std::string& reason);

}  // namespace vx31::tool
