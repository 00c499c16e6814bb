#include "output/SaveTarget.h"

#include "data/MeasurementRecord.h"
#include "library/MeasurementList.h"
#include "output/CsvExport.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

// An entry of that name that a new file would collide with; a folder of the
// name does not stop the export (the write then fails and says so).
bool targetExists(FileSystem& files, const std::u16string& target) {
    for (const auto& e : files.findFiles(target)) {
        if (!e.isDirectory && !e.isTemporary) return true;
    }
    return false;
}

}  // namespace

bool exportAvailable(const MeasurementList& list, const MeasurementRecord& record) {
    const ListSource source = list.Source();
    return (source == ListSource::OpenedFiles || source == ListSource::SdCard) && list.Count() >= 1 &&
           record.durationHalfSeconds >= 1;
}

std::optional<Smoothing> askApplySmoothing(SystemServices& services, Smoothing smoothing) {
    if (!smoothing.smoothed()) return smoothing;
    const auto answer = services.messageBox(MessageId::ApplySmoothingQuestion, u"", MessageBoxType::YesNoCancel);
    if (answer == MessageBoxResult::Yes) return smoothing;
    if (answer == MessageBoxResult::No) return Smoothing{};
    return std::nullopt;
}

std::u16string targetPathWithExtension(std::u16string_view chosen, std::u16string_view lower,
                                       std::u16string_view upper) {
    if (chosen.find(lower, 1) != std::u16string_view::npos || chosen.find(upper, 1) != std::u16string_view::npos)
        return std::u16string(chosen);
    std::u16string target(chosen);
    target += lower;
    return target;
}

std::optional<std::u16string> chooseNewSaveTarget(SystemServices& services, const Message& message,
                                                  const std::function<std::u16string(std::u16string_view)>& targetOf) {
    const std::u16string filter = services.words(message);
    auto chosen = services.saveFileDialog(filter);
    if (!chosen) return std::nullopt;
    std::u16string target = targetOf(*chosen);
    while (targetExists(services, target)) {
        services.messageBox(Message(MessageId::SaveTargetExists, {target}), u"", MessageBoxType::Ok);
        // Shown again from the name chosen before, so the user only edits it.
        chosen = services.saveFileDialog(filter, *chosen);
        if (!chosen) return std::nullopt;
        target = targetOf(*chosen);
    }
    return target;
}

}  // namespace vx31
