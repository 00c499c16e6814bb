// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <optional>

#include "library/ListCommands.h"
#include "library/ListLine.h"
#include "platform/Controls.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

struct BatchFile {
    std::u16string path;
    std::u16string name;
    RecordingStamp stamp;
};

// Unit-by-unit order over the shorter name; names agreeing over that length
// are not ordered.
bool nameBefore(std::u16string_view a, std::u16string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k)
        if (a[k] != b[k]) return a[k] < b[k];
    return false;
}

// Names that agree over the shorter length do not form a strict weak order,
// which std::stable_sort requires; an insertion sort moves each name only
// past names that it strictly precedes, so the result is stable and well
// defined. A batch holds at most 128 files.
void sortByName(std::vector<BatchFile>& batch) {
    for (size_t i = 1; i < batch.size(); ++i) {
        size_t j = i;
        while (j > 0 && nameBefore(batch[j].name, batch[j - 1].name)) {
            std::swap(batch[j], batch[j - 1]);
            --j;
        }
    }
}

std::optional<BatchFile> acceptFile(SystemServices& services, const std::u16string& path) {
    BatchFile f{path, baseName(path), {}};
    // The name decides ("x.VMR", "x.vmr", "x.CSV", "x.csv"; never "x.Vmr").
    const MeasurementKind kind = measurementKindOf(f.name);
    if (kind == MeasurementKind::None) return std::nullopt;
    const StampRead r = readRecordingStampDetailed(services, path, kind, f.stamp);
    if (r == StampRead::CannotOpen) return std::nullopt;
    // A CSV file without its magic is listed (with a zero stamp); loading it
    // reports the problem. A binary file must have its magic.
    if (kind == MeasurementKind::Binary && r != StampRead::Recognised) return std::nullopt;
    return f;
}

}  // namespace

int addOpenedFiles(MeasurementList& list, SystemServices& services, const std::vector<std::u16string>& paths) {
    std::vector<BatchFile> batch;
    for (const std::u16string& path : paths) {
        // A path named twice (the command line allows it) is listed once.
        if (std::any_of(batch.begin(), batch.end(), [&](const BatchFile& b) { return b.path == path; })) continue;
        auto f = acceptFile(services, path);
        if (!f) continue;
        if (static_cast<int>(batch.size()) >= kMaxOpenBatch) continue;
        if (list.Source() == ListSource::OpenedFiles && list.ContainsPath(path)) {
            services.messageBox(Message(MessageId::AlreadyListed, {f->name}));
            continue;
        }
        batch.push_back(std::move(*f));
    }
    if (batch.empty()) return 0;

    sortByName(batch);
    if (list.Source() != ListSource::OpenedFiles) list.Clear();
    list.SetSource(ListSource::OpenedFiles);
    for (BatchFile& f : batch)
        list.Append(FormatListLine(f.name, f.stamp, kOpenedCutMarker, services.wording()), f.path, f.path);
    return static_cast<int>(batch.size());
}

bool fitsOpenResult(const std::vector<std::u16string>& paths) {
    if (paths.empty()) return true;
    const std::u16string& first = paths.front();
    const size_t folder = first.size() - baseName(first).size();
    size_t total = folder + 1;
    for (const std::u16string& p : paths) total += baseName(p).size() + 1;
    return total + 1 <= kOpenResultLimit;
}

void openFilesCommand(MeasurementList& list, SystemServices& services, EnableControl* button) {
    struct Disabled {
        EnableControl* b;
        explicit Disabled(EnableControl* c) : b(c) {
            if (b) b->enable(false);
        }
        ~Disabled() {
            if (b) b->enable(true);
        }
    } disabled(button);

    const std::vector<std::u16string> paths = services.openFileDialog(services.words(MessageId::OpenFilesFilter), true);
    if (paths.empty() || !fitsOpenResult(paths)) return;
    addOpenedFiles(list, services, paths);
}

}  // namespace vx31
