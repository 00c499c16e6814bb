// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the export commands share: when they are available, the smoothing
// question, and the save dialog loop (a chosen path is named by the
// command's extension rule, and a file of that name is refused with a
// message before the dialog opens again, so an export never replaces one).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/Smoothing.h"
#include "platform/Message.h"

namespace vx31 {

class MeasurementList;
class MeasurementRecord;
class SystemServices;

// A name that exists is refused with MessageId::SaveTargetExists (the path).

// `chosen` unchanged when `lower` or `upper` (".csv", ".CSV") occurs anywhere
// after its first character (also in a folder name), else with `lower`
// appended. Other letter cases do not count.
std::u16string targetPathWithExtension(std::u16string_view chosen, std::u16string_view lower,
                                       std::u16string_view upper);

// Whether an export has something to save: a list of opened files or of the
// SD card with an entry in it, and a loaded measurement that lasts.
bool exportAvailable(const MeasurementList& list, const MeasurementRecord& record);

// The exports' smoothing question (MessageId::ApplySmoothingQuestion), asked
// only when the box's `smoothing` reads the smoothed arrays: the smoothing
// the export writes (the box's, or the raw values), nullopt when the user
// cancels.
std::optional<Smoothing> askApplySmoothing(SystemServices& services, Smoothing smoothing);

// The name a save dialog suggests for what is made of one measurement: the
// file name of `measurementPath` (either separator) without its extension,
// then `suffix` ("day.VMR", ".edf" -> "day.edf"; a leading dot is no
// extension). Empty when the path names no file, so nothing is suggested.
std::u16string measurementSaveName(std::u16string_view measurementPath, std::u16string_view suffix);
// The same for what is made of a whole folder: its name as it is (a dot in a
// folder's name is no extension), trailing separators ignored; empty for a
// root.
std::u16string folderSaveName(std::u16string_view folderPath, std::u16string_view suffix);
// measurementSaveName of the list's selected entry; empty without one.
std::u16string selectedMeasurementSaveName(const MeasurementList& list, std::u16string_view suffix);

// Shows the save dialog with `filter` until it names a file that does not
// exist yet; nullopt when the user cancels. The first dialog suggests
// `suggestedName` (a bare name) in the folder last used.
std::optional<std::u16string> chooseNewSaveTarget(SystemServices& services, const Message& filter,
                                                  const std::function<std::u16string(std::u16string_view)>& targetOf,
                                                  std::u16string_view suggestedName = {});

}  // namespace vx31
