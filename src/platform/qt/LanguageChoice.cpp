// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/LanguageChoice.h"

namespace vx31 {

std::optional<Language> languageFromCode(std::u16string_view code) {
    if (code == u"ja") return Language::Japanese;
    if (code == u"en") return Language::English;
    return std::nullopt;
}

std::u16string_view languageCode(Language language) { return language == Language::English ? u"en" : u"ja"; }

Language languageOfLocale(std::string_view lcAll, std::string_view lcMessages, std::string_view lang) {
    std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    // "C", "POSIX" and their variants ("C.UTF-8", "C@…"): the default locale
    // of a system nobody configured.
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return Language::Japanese;
    // "ja", "ja_JP", "ja_JP.UTF-8", "ja_JP.eucJP"…
    if (name == "ja" || name.starts_with("ja_")) return Language::Japanese;
    return Language::English;
}

Language chooseLanguage(std::optional<Language> commandLine, std::optional<Language> setting, Language system) {
    if (commandLine) return *commandLine;
    if (setting) return *setting;
    return system;
}

}  // namespace vx31
