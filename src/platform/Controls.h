// SPDX-License-Identifier: Apache-2.0
#pragma once
// The few control operations the commands use, so that list, combo box,
// and button handling stays testable without a window.

#include <string>
#include <string_view>

namespace vx31 {

// List box and combo box item lists: items stay in insertion order, -1 means
// "no selection" and "at the end".
class ItemListControl {
public:
    virtual ~ItemListControl() = default;
    virtual void resetContent() = 0;
    virtual int insertString(int index, std::u16string_view text) = 0;  // -1 = at the end
    virtual int count() const = 0;
    virtual int curSel() const = 0;
    virtual void setCurSel(int index) = 0;
    virtual std::u16string text(int index) const = 0;
};

class ComboBoxControl : public ItemListControl {
public:
    // Text of the edit field.
    virtual void setWindowText(std::u16string_view text) = 0;
    virtual std::u16string windowText() const = 0;
};

class EnableControl {
public:
    virtual ~EnableControl() = default;
    virtual void enable(bool on) = 0;
    virtual bool isEnabled() const = 0;
};

}  // namespace vx31
