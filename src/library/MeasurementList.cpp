#include "library/MeasurementList.h"

#include "platform/Controls.h"

namespace vx31 {

void MeasurementList::attach(ItemListControl* view) {
    view_ = view;
    selection_ = -1;
    showAll();
}

void MeasurementList::showAll() {
    if (!view_) return;
    view_->resetContent();
    for (const ListEntry& e : entries_) view_->setItemTip(view_->insertString(-1, e.line), e.path);
}

void MeasurementList::Clear() {
    entries_.clear();
    selection_ = -1;
    if (view_) view_->resetContent();
}

void MeasurementList::Append(std::u16string line, std::u16string path, std::u16string label) {
    // The line may cut the name (two lines can look alike); the tip shows
    // the whole path.
    if (view_) view_->setItemTip(view_->insertString(-1, line), path);
    entries_.push_back({std::move(line), std::move(path), std::move(label)});
}

void MeasurementList::RemoveAt(int i) {
    if (i < 0 || i >= Count()) return;
    entries_.erase(entries_.begin() + i);
    selection_ = -1;
    showAll();
}

void MeasurementList::ReplaceLines(const std::vector<std::u16string>& lines) {
    for (size_t k = 0; k < entries_.size() && k < lines.size(); ++k) entries_[k].line = lines[k];
    selection_ = -1;
    showAll();
}

bool MeasurementList::ContainsPath(std::u16string_view path) const {
    for (const ListEntry& e : entries_)
        if (e.path == path) return true;
    return false;
}

int MeasurementList::SelectedIndex() const {
    if (!view_) return selection_;
    const int i = view_->curSel();
    return i >= 0 && i < Count() ? i : -1;
}

void MeasurementList::Select(int i) {
    if (i < 0 || i >= Count()) i = -1;
    selection_ = i;
    if (view_) view_->setCurSel(i);
}

}  // namespace vx31
