// SPDX-License-Identifier: Apache-2.0
#pragma once
// "EDF+形式で保存…": saves the loaded measurement as EDF+ for biosignal
// tools, with the save dialog, the naming rule, the existence message and
// the smoothing question of the CSV export. An existing file is never
// replaced; a failure is reported and leaves no file of this export behind.

#include <string>
#include <string_view>

#include "data/Smoothing.h"

namespace vx31 {

class MeasurementList;
class MeasurementRecord;
class SystemServices;

// The menu's text is MessageId::EdfSaveMenu, the save dialog's filter
// MessageId::EdfSaveFilter.

// The file a chosen path names: unchanged when ".edf" or ".EDF" occurs
// anywhere after its first character, else with ".edf" appended.
std::u16string edfTargetPath(std::u16string_view chosen);

enum class EdfExportOutcome {
    NotAvailable,  // nothing listed or nothing loaded: the command does nothing
    Cancelled,     // the dialog or the smoothing question was cancelled
    Written,       // one file, or several when a restart went back in time
    Failed,        // nothing was written; the user was told
};

// The command. `smoothing` is the moving-average box; when it reads
// the smoothed arrays the user chooses smoothed or raw values.
EdfExportOutcome exportEdf(SystemServices& services, const MeasurementList& list, const MeasurementRecord& record,
                           Smoothing smoothing);

}  // namespace vx31
