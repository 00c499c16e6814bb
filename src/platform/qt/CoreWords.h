// SPDX-License-Identifier: Apache-2.0
#pragma once
// The core's messages (platform/Message.h) in the language the viewer runs
// in: each source text is looked up under the context "CoreWords" in the
// translators installed on the application, then its places are filled.
// Without a translator (or without a translation of that text) the words
// are the source wording.

#include <QString>
#include <string>

#include "platform/Message.h"

namespace vx31 {

inline constexpr char kCoreWordsContext[] = "CoreWords";

QString coreWords(const Message& message);

// The same as UTF-16, a MessageWording for the drawing and the read-out.
std::u16string coreWordsU16(const Message& message);

// The core's messages in English from the viewer's English catalogue, for
// programs without a window that speak English whatever the locale (the
// tool): needs no application object and installs nothing.
std::u16string englishCoreWordsU16(const Message& message);

}  // namespace vx31
