// SPDX-License-Identifier: Apache-2.0
#pragma once
// The samples of one recording as a table for analysis programs: the
// header "time,elapsed_s,rso2,oxhb,dxhb,tohb" and ",event" when the
// recording has markers, one line per sample, time as ISO 8601 date and
// time of day with tenths ("2026-12-16T10:00:00.5"), elapsed seconds, and
// an empty cell where the statistics see no data: no rSO2 (a break sample,
// raw rSO2 at or below 0.01), no haemoglobin (a break sample), no toHb (oxHb
// or dxHb not above 0), and nothing inside an excluded marker, so that the
// mean of a column is the statistics' mean. `event` names the markers that
// cover the sample (a point marker: the sample at its onset), "; " between
// two. Unlike the CSV export, the table is for programs, not for the device.

#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "data/Smoothing.h"
#include "markers/Marker.h"

namespace vx31 {

// The table of samples 0 .. sampleCount - 1, the arrays `smoothing` selects
// (the caller has applied it), separated by
// `separator` (',' or '\t'). Without a valid header date the time cells are
// empty; elapsed_s is always there.
std::string sampleTable(const MeasurementRecord& record, const std::vector<Marker>& markers, Smoothing smoothing,
                        char separator);

class FileSystem;

// The table of the measurement at `path` with the markers beside it, the
// values as `smoothing` gives them. Empty
// with `error` set when the file or its markers cannot be read.
std::string sampleTableOfFile(FileSystem& files, MeasurementRecord& record, const std::u16string& path,
                              Smoothing smoothing, char separator, std::string* error);

}  // namespace vx31
