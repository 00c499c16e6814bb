// SPDX-License-Identifier: Apache-2.0
#pragma once
// "CSVファイルへ保存": saves the loaded measurement as a CSV file chosen in a
// save dialog, raw or smoothed. An existing file is never replaced, and a
// file that cannot be written is reported instead of passing silently.

#include <string>
#include <string_view>

#include "data/Smoothing.h"
#include "platform/Message.h"

namespace vx31 {

class MeasurementList;
class MeasurementRecord;
class SystemServices;

// The save dialog's filter is MessageId::CsvSaveFilter.

// A save that failed, as the user is told: the fixed sentence
// (MessageId::CannotSaveFile), and below it the cause as the system names it
// ("No space left on device"), so that a full card reads differently from a
// missing folder (MessageId::CannotSaveFileBecause). Without a cause, the
// sentence alone.
Message cannotSaveFileMessage(std::string_view cause);

// The file a chosen path names: unchanged when ".csv" or ".CSV" occurs
// anywhere after its first character (also in a folder name), else with
// ".csv" appended. Other cases such as ".Csv" do not count.
std::u16string csvTargetPath(std::u16string_view chosen);

enum class CsvExportOutcome {
    NotAvailable,  // nothing listed or nothing loaded: the button does nothing
    Cancelled,     // the dialog or the smoothing question was cancelled
    Written,
    Failed,  // creating or writing failed; the user was told
};

// The export command. `smoothing` is the moving-average box; when it
// reads the smoothed arrays the user chooses smoothed or raw values.
CsvExportOutcome exportCsv(SystemServices& services, const MeasurementList& list, const MeasurementRecord& record,
                           Smoothing smoothing);

}  // namespace vx31
