#pragma once
// The index of the measurements the viewer can show: one entry per file,
// shown as one line of the measurement list box. The model keeps entries in
// the order they were appended and mirrors every change into the list box
// when one is attached; the list box then owns the selection, because the
// user changes it there.

#include <string>
#include <string_view>
#include <vector>

namespace vx31 {

class ItemListControl;

enum class ListSource { None, OpenedFiles, SdCard };

struct ListEntry {
    std::u16string line;   // text shown in the list box
    std::u16string path;   // full path of the file that selecting the entry reads
    std::u16string label;  // the full path for opened files, the file name for SD card files
};

class MeasurementList {
public:
    explicit MeasurementList(ItemListControl* view = nullptr) : view_(view) {}

    // Shows the list in `view` (nullptr detaches); the view is filled with
    // the current lines and nothing is selected.
    void attach(ItemListControl* view);

    // Removes every entry and the selection; the source stays.
    void Clear();
    // Adds an entry at the end; the selection does not change.
    void Append(std::u16string line, std::u16string path, std::u16string label);
    // Removes entry i (ignored when out of range); the view shows the
    // remaining lines again and nothing is selected.
    void RemoveAt(int i);
    // Replaces every line (one per entry, in order) and shows them again;
    // nothing is selected afterwards. Extra or missing lines are ignored.
    void ReplaceLines(const std::vector<std::u16string>& lines);

    int Count() const { return static_cast<int>(entries_.size()); }
    const ListEntry& EntryAt(int i) const { return entries_.at(static_cast<size_t>(i)); }
    const std::vector<ListEntry>& entries() const { return entries_; }

    ListSource Source() const { return source_; }
    void SetSource(ListSource s) { source_ = s; }

    // True when an entry's path equals `path` exactly.
    bool ContainsPath(std::u16string_view path) const;

    // The selected index, or -1.
    int SelectedIndex() const;
    // Selects entry i; an index outside the list selects nothing.
    void Select(int i);

private:
    void showAll();

    ItemListControl* view_;
    std::vector<ListEntry> entries_;
    ListSource source_ = ListSource::None;
    int selection_ = -1;  // used only without a view
};

}  // namespace vx31
