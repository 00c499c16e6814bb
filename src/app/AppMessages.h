// SPDX-License-Identifier: Apache-2.0
#pragma once
// The messages the window layer itself shows in message boxes, in the
// user's language. The ones made in the subsystems come worded from the
// subsystems' own catalogue; these are the window's own.

#include <QString>
#include <vector>

namespace vx31 {

enum class AppMessage {
    CannotReadMarkers,        // the cause follows on the next line
    ReplaceUnreadMarkers,     // a question; the file's name follows
    MarkerGoneElsewhere,      // the file's name follows
    CannotSaveMarkers,        // the cause follows on the next line
    WorkingDirectoryTooLong,  // "%s": the folder
};

// The message in the installed language.
QString appMessage(AppMessage message);

// Every message, in the installed language: what a test of the language
// reads without having to provoke each failure.
std::vector<QString> appMessageTexts();

}  // namespace vx31
