// SPDX-License-Identifier: Apache-2.0
#pragma once
// The index of the measurements the viewer can show: one entry per file,
// shown as one line of the measurement list box, and the selected entry.
// The model keeps entries in the order they were appended and is the one
// record of the lines and the selection: the commands change it here, and
// the window shows it in its list box afterwards (a choice the user makes
// in the box comes back here through Select).

#include <string>
#include <string_view>
#include <vector>

namespace vx31 {

enum class ListSource { None, OpenedFiles, SdCard };

struct ListEntry {
    std::u16string line;   // text shown in the list box
    std::u16string path;   // full path of the file that selecting the entry reads
    std::u16string label;  // the full path for opened files, the file name for SD card files
};

class MeasurementList {
public:
    // Removes every entry and the selection; the source stays.
    void Clear();
    // Adds an entry at the end; the selection does not change.
    void Append(std::u16string line, std::u16string path, std::u16string label);
    // Removes entry i (ignored when out of range); nothing is selected.
    void RemoveAt(int i);
    // Replaces every line (one per entry, in order); nothing is selected
    // afterwards. Extra or missing lines are ignored.
    void ReplaceLines(const std::vector<std::u16string>& lines);

    int Count() const { return static_cast<int>(entries_.size()); }
    const ListEntry& EntryAt(int i) const { return entries_.at(static_cast<size_t>(i)); }
    const std::vector<ListEntry>& entries() const { return entries_; }
    // The lines in order, as the list box shows them.
    std::vector<std::u16string> lines() const;
    // Counts the changes that replace the lines as a whole (Clear, RemoveAt,
    // ReplaceLines); between two of them lines are only appended. A list box
    // shows the lines afresh after such a change (from the top) and only
    // adds the new ones otherwise.
    int rebuilds() const { return rebuilds_; }

    ListSource Source() const { return source_; }
    void SetSource(ListSource s) { source_ = s; }

    // True when an entry's path equals `path` exactly.
    bool ContainsPath(std::u16string_view path) const;

    // The selected index, or -1.
    int SelectedIndex() const;
    // Selects entry i; an index outside the list selects nothing.
    void Select(int i);
    // Selects the entry of the first of `paths` that is listed (the files the
    // viewer was started with: the first one that is a measurement file is
    // shown); false, selecting nothing new, when none is.
    bool SelectFirstOf(const std::vector<std::u16string>& paths);

private:
    std::vector<ListEntry> entries_;
    ListSource source_ = ListSource::None;
    int selection_ = -1;
    int rebuilds_ = 0;
};

}  // namespace vx31
