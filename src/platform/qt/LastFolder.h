// SPDX-License-Identifier: Apache-2.0
#pragma once
// The folder the open and save dialogs start in: the one last chosen from,
// kept in the user's settings between runs, or the working directory.

#include <QString>

namespace vx31 {

class LastFolder {
public:
    // `settingsFile` empty: the viewer's own user settings; tests name a
    // file of their own so that they never touch the user's.
    explicit LastFolder(QString settingsFile = {}) : settingsFile_(std::move(settingsFile)) {}

    // The remembered folder while it still exists, else the working directory.
    QString startFolder() const;
    // Remembers the folder of a file chosen in a dialog.
    void remember(const QString& chosenFile);

private:
    QString settingsFile_;
};

}  // namespace vx31
