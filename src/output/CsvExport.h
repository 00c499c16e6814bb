#pragma once
// "CSVファイルへ保存": saves the loaded measurement as a CSV file chosen in a
// save dialog, raw or smoothed. An existing file is never replaced, and a
// file that cannot be written is reported instead of passing silently.

#include <string>
#include <string_view>

namespace vx31 {

class MeasurementList;
class MeasurementRecord;
class SystemServices;

inline constexpr std::u16string_view kCsvSaveFilter = u"CSVファイル(*.csv)|*.csv||";
inline constexpr std::u16string_view kCsvTargetExistsMessage = u"%s は存在します。ファイル名を変更して下さい。";
inline constexpr std::u16string_view kApplySmoothingQuestion = u"移動平均を反映させますか？";
inline constexpr std::u16string_view kCannotSaveFileMessage = u"ファイルを保存できません。";

// A save that failed, as the user is told: the fixed sentence, and below it
// the cause as the system names it ("No space left on device"), so that a
// full card reads differently from a missing folder. Without a cause, the
// sentence alone.
std::u16string cannotSaveFileMessage(std::string_view cause);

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

// The export command. `averageLength` is the half-width chosen in the
// moving-average box; above 1 the user chooses smoothed or raw values.
CsvExportOutcome exportCsv(SystemServices& services, const MeasurementList& list, const MeasurementRecord& record,
                           int averageLength);

}  // namespace vx31
