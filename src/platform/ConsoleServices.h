// SPDX-License-Identifier: Apache-2.0
#pragma once
// Services for the command-line tool: messages a window would show in a
// box go to standard error; dialogs are never shown (they answer "cancel").

#include "platform/NativeFileSystem.h"
#include "platform/SystemServices.h"

namespace vx31 {

class ConsoleServices : public SystemServices, public NativeFileSystem {
public:
    using SystemServices::messageBox;
    MessageBoxResult messageBox(std::u16string_view text, const std::optional<std::u16string>& caption,
                                MessageBoxType type) override;
    std::vector<std::u16string> openFileDialog(std::u16string_view, bool) override { return {}; }
    std::optional<std::u16string> saveFileDialog(std::u16string_view, std::u16string_view) override {
        return std::nullopt;
    }
    std::unique_ptr<PrintJob> printDialog() override { return nullptr; }
    Clock& clock() override { return clock_; }
    void setBusyCursor(bool) override {}
    void processPendingEvents() override {}

    // The words of the core's messages on standard error, for every
    // console service of the process (the tool's are English: `speak` at
    // its start); the source wording until then.
    static void speak(MessageWording wording);
    MessageWording wording() override;

    // Number of messages written so far.
    int messageCount() const { return messages_; }

private:
    SystemClock clock_;
    int messages_ = 0;
};

}  // namespace vx31
