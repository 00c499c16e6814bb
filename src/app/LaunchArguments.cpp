// SPDX-License-Identifier: Apache-2.0
#include "app/LaunchArguments.h"

namespace vx31 {

namespace {

constexpr std::u16string_view kLanguageOption = u"--lang";

void takeLanguage(LaunchArguments& result, const std::u16string& value) {
    if (const auto language = languageFromCode(value)) {
        result.language = language;
    } else if (!result.badLanguage) {
        result.badLanguage = value;
    }
}

}  // namespace

LaunchArguments parseLaunchArguments(const std::vector<std::u16string>& args) {
    LaunchArguments result;
    bool options = true;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::u16string& a = args[k];
        if (!options || a.empty() || a[0] != u'-') {
            result.files.push_back(a);
        } else if (a == u"--") {
            options = false;
        } else if (a == kHomeFolderFlag) {
            result.homeFolder = true;
        } else if (a == u"--help" || a == u"-h") {
            result.help = true;
        } else if (a == u"--version") {
            result.version = true;
        } else if (a == kLanguageOption) {
            // The value is the next argument, whatever it looks like: a
            // missing one is an error, not the next option taken as a file.
            takeLanguage(result, k + 1 < args.size() ? args[++k] : std::u16string());
        } else if (a.starts_with(std::u16string(kLanguageOption) + u"=")) {
            takeLanguage(result, a.substr(kLanguageOption.size() + 1));
        } else if (result.unknownOption.empty()) {
            result.unknownOption = a;
        }
    }
    return result;
}

}  // namespace vx31
