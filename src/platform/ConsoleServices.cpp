// SPDX-License-Identifier: Apache-2.0
#include "platform/ConsoleServices.h"

#include <cstdio>

#include "platform/Text.h"

namespace vx31 {

namespace {
// Set once at the start, before any command runs.
MessageWording g_wording = sourceWords;
}  // namespace

void ConsoleServices::speak(MessageWording wording) { g_wording = wording ? wording : sourceWords; }

MessageWording ConsoleServices::wording() { return g_wording; }

MessageBoxResult ConsoleServices::messageBox(std::u16string_view text, const std::optional<std::u16string>&,
                                             MessageBoxType type) {
    ++messages_;
    std::fprintf(stderr, "%s\n", toUtf8(text).c_str());
    // Nobody can answer on a batch run: take the cautious answer.
    switch (type) {
        case MessageBoxType::Ok:
            return MessageBoxResult::Ok;
        case MessageBoxType::YesNo:
            return MessageBoxResult::No;
        case MessageBoxType::YesNoCancel:
            return MessageBoxResult::Cancel;
    }
    return MessageBoxResult::Ok;
}

}  // namespace vx31
