// SPDX-License-Identifier: Apache-2.0
#pragma once
// Control adapters: the plain control interfaces on Qt widgets.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "platform/Controls.h"

namespace vx31 {

// Lets code written against the plain control interfaces drive Qt widgets. Each adapter forwards
// to a widget it points to but does not own, so the widget must outlive the calls; text crosses
// between UTF-16 and QString through the two helpers.
inline QString toQString(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::u16string fromQString(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

class QtComboBox final : public ComboBoxControl {
public:
    explicit QtComboBox(QComboBox* w) : w_(w) {}
    void resetContent() override { w_->clear(); }
    int insertString(int index, std::u16string_view text) override {
        // An index below 0 or past the end appends: with 3 items, -1 and 7 both become 3, which is
        // also the position returned.
        const int at = index < 0 || index > w_->count() ? w_->count() : index;
        w_->insertItem(at, toQString(text));
        return at;
    }
    int count() const override { return w_->count(); }
    int curSel() const override { return w_->currentIndex(); }
    // An index past the end clears the selection, which Qt expresses as -1.
    void setCurSel(int index) override { w_->setCurrentIndex(index < w_->count() ? index : -1); }
    std::u16string text(int index) const override { return fromQString(w_->itemText(index)); }
    void setWindowText(std::u16string_view text) override {
        // Qt gives a line edit to editable combo boxes only; for others the call does nothing.
        if (w_->lineEdit()) w_->lineEdit()->setText(toQString(text));
    }
    std::u16string windowText() const override { return fromQString(w_->currentText()); }

private:
    QComboBox* w_;
};

class QtEnable final : public EnableControl {
public:
    explicit QtEnable(QWidget* w) : w_(w) {}
    void enable(bool on) override { w_->setEnabled(on); }
    bool isEnabled() const override { return w_->isEnabled(); }

private:
    QWidget* w_;
};

}  // namespace vx31
