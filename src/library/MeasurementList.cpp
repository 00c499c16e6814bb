// SPDX-License-Identifier: Apache-2.0
#include "library/MeasurementList.h"

namespace vx31 {

// Keeps the entries and the selection consistent: the selection is either -1 or a valid index.
// Calls that remove entries or rewrite lines therefore drop the selection and raise the rebuild
// count, and the caller selects again afterwards. Append does neither, as it leaves existing
// indexes unchanged.
void MeasurementList::Clear() {
    entries_.clear();
    selection_ = -1;
    ++rebuilds_;
}

void MeasurementList::Append(std::u16string line, std::u16string path, std::u16string label) {
    entries_.push_back({std::move(line), std::move(path), std::move(label)});
}

void MeasurementList::RemoveAt(int i) {
    if (i < 0 || i >= Count()) return;
    entries_.erase(entries_.begin() + i);
    selection_ = -1;
    ++rebuilds_;
}

void MeasurementList::ReplaceLines(const std::vector<std::u16string>& lines) {
    // Stops at the shorter of the two: with five entries and three lines, the last two entries
    // keep their old text. Paths and labels are untouched.
    for (size_t k = 0; k < entries_.size() && k < lines.size(); ++k) entries_[k].line = lines[k];
    selection_ = -1;
    ++rebuilds_;
}

std::vector<std::u16string> MeasurementList::lines() const {
    std::vector<std::u16string> out;
    out.reserve(entries_.size());
    for (const ListEntry& e : entries_) out.push_back(e.line);
    return out;
}

bool MeasurementList::ContainsPath(std::u16string_view path) const {
    for (const ListEntry& e : entries_)
        if (e.path == path) return true;
    return false;
}

int MeasurementList::SelectedIndex() const { return selection_; }

void MeasurementList::Select(int i) { selection_ = i < 0 || i >= Count() ? -1 : i; }

// The order of `paths` decides, not that of the list: for paths {c, a} and entries a, c, the entry
// c is selected.
bool MeasurementList::SelectFirstOf(const std::vector<std::u16string>& paths) {
    for (const std::u16string& path : paths) {
        for (int i = 0; i < Count(); ++i) {
            if (entries_[static_cast<size_t>(i)].path != path) continue;
            Select(i);
            return true;
        }
    }
    return false;
}

}  // namespace vx31
