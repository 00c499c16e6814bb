// SPDX-License-Identifier: Apache-2.0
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

// The last component of `path`, trailing separators left out.
std::u16string_view lastComponent(std::u16string_view path) {
    while (!path.empty() && (path.back() == u'/' || path.back() == u'\\')) path.remove_suffix(1);
    const size_t slash = path.find_last_of(u"/\\");
    // Without a separator the whole path is the component; a path made of separators only has been
    // cut to nothing by now and gives an empty view.
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

std::u16string named(std::u16string_view stem, std::u16string_view suffix) {
    // An empty stem must not turn into a bare suffix such as ".edf"; the empty result means there
    // is no name to suggest.
    if (stem.empty()) return {};
    std::u16string name(stem);
    name += suffix;
    return name;
}

}  // namespace

std::u16string measurementSaveName(std::u16string_view measurementPath, std::u16string_view suffix) {
    // A path ending in a separator names a folder, not a measurement.
    if (measurementPath.empty() || measurementPath.back() == u'/' || measurementPath.back() == u'\\') return {};
    std::u16string_view stem = lastComponent(measurementPath);
    const size_t dot = stem.find_last_of(u'.');
    // Only the last dot counts, and not one at position 0: "day.1.VMR" gives "day.1", while ".VMR"
    // stays whole.
    if (dot != std::u16string_view::npos && dot > 0) stem = stem.substr(0, dot);
    return named(stem, suffix);
}

// Nothing is cut at a dot here: "/data/2024.05/" with ".csv" gives "2024.05.csv", and "/" gives an
// empty name.
std::u16string folderSaveName(std::u16string_view folderPath, std::u16string_view suffix) {
    return named(lastComponent(folderPath), suffix);
}

std::u16string selectedMeasurementSaveName(const MeasurementList& list, std::u16string_view suffix) {
    const int i = list.SelectedIndex();
    // The index is checked at both ends before EntryAt, so a missing selection or an empty list
    // ends in an empty name.
    if (i < 0 || i >= list.Count()) return {};
    return measurementSaveName(list.EntryAt(i).path, suffix);
}

bool exportAvailable(const MeasurementList& list, const MeasurementRecord& record) {
    const ListSource source = list.Source();
    return (source == ListSource::OpenedFiles || source == ListSource::SdCard) && list.Count() >= 1 &&
           record.durationHalfSeconds >= 1;
}

std::optional<Smoothing> askApplySmoothing(SystemServices& services, Smoothing smoothing) {
    if (!smoothing.smoothed()) return smoothing;
    const auto answer = services.messageBox(MessageId::ApplySmoothingQuestion, u"", MessageBoxType::YesNoCancel);
    if (answer == MessageBoxResult::Yes) return smoothing;
    // No and Cancel differ: No goes on with a default Smoothing, which stands for the raw values,
    // while any answer but Yes or No gives nullopt.
    if (answer == MessageBoxResult::No) return Smoothing{};
    return std::nullopt;
}

std::u16string targetPathWithExtension(std::u16string_view chosen, std::u16string_view lower,
                                       std::u16string_view upper) {
    // The search starts at index 1, so ".csv" alone becomes ".csv.csv". "day.Csv" matches neither
    // form and becomes "day.Csv.csv". An empty `chosen` finds nothing and yields just `lower`.
    if (chosen.find(lower, 1) != std::u16string_view::npos || chosen.find(upper, 1) != std::u16string_view::npos)
        return std::u16string(chosen);
    std::u16string target(chosen);
    target += lower;
    return target;
}

std::optional<std::u16string> chooseNewSaveTarget(SystemServices& services, const Message& message,
                                                  const std::function<std::u16string(std::u16string_view)>& targetOf,
                                                  std::u16string_view suggestedName) {
    const std::u16string filter = services.words(message);
    auto chosen = services.saveFileDialog(filter, suggestedName);
    if (!chosen) return std::nullopt;
    // The existence test needs the name after targetOf, not the one typed: an extension rule can
    // turn "day" into "day.csv", and that is the file that would collide.
    std::u16string target = targetOf(*chosen);
    while (targetExists(services, target)) {
        services.messageBox(Message(MessageId::SaveTargetExists, {target}), u"", MessageBoxType::Ok);
        // Shown again from the name chosen before, so the user only edits it.
        chosen = services.saveFileDialog(filter, *chosen);
        if (!chosen) return std::nullopt;
        // Derived again from the new choice; otherwise the loop would keep testing the name
        // already refused.
        target = targetOf(*chosen);
    }
    return target;
}

}  // namespace vx31
