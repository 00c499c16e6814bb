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

// Shows the save dialog with `filter` until it names a file that does not
// exist yet; nullopt when the user cancels.
std::optional<std::u16string> chooseNewSaveTarget(SystemServices& services, const Message& filter,
                                                  const std::function<std::u16string(std::u16string_view)>& targetOf);

}  // namespace vx31
