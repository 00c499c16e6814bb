// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which language the viewer speaks. The window's texts are written in
// Japanese and translated; Japanese stays the language wherever the user
// has not asked for another one (no locale set, the C locale), so that an
// unconfigured system behaves as the viewer always did.

#include <optional>
#include <string_view>

namespace vx31 {

enum class Language { Japanese, English };

// "ja" or "en" (the command line's --lang and the setting); nullopt for
// anything else.
std::optional<Language> languageFromCode(std::u16string_view code);
std::u16string_view languageCode(Language language);

// The language of the POSIX locale variables: the first non-empty one of
// LC_ALL, LC_MESSAGES and LANG names the locale of messages, as setlocale()
// takes it. Japanese for a "ja…" locale and for C/POSIX (also when none is
// set); English for every other one.
Language languageOfLocale(std::string_view lcAll, std::string_view lcMessages, std::string_view lang);

// The command line beats the setting, the setting beats the system's.
Language chooseLanguage(std::optional<Language> commandLine, std::optional<Language> setting, Language system);

}  // namespace vx31
