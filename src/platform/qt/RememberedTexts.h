// SPDX-License-Identifier: Apache-2.0
#pragma once
// Short lists of texts kept in the viewer's user settings between runs (the
// marker labels used before), beside the dialogs' last folder.

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace vx31 {

class RememberedTexts {
public:
    // `settingsFile` empty: the viewer's own user settings; tests name a
    // file of their own so that they never touch the user's.
    explicit RememberedTexts(QString settingsFile = {}) : settingsFile_(std::move(settingsFile)) {}

    std::vector<std::u16string> texts(std::string_view key) const;
    void remember(std::string_view key, const std::vector<std::u16string>& texts);

private:
    QString settingsFile_;
};

}  // namespace vx31
