// SPDX-License-Identifier: Apache-2.0
#pragma once
// The viewer's command line: the measurement files to list and whether to
// work in the home folder. The desktop menu entry passes kHomeFolderFlag
// because a menu start has no meaningful current folder and the archive
// (NIRS_VX31/Data) is built below the working directory; started from a
// terminal without the flag, the viewer works where it was started.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/LanguageChoice.h"

namespace vx31 {

inline constexpr std::u16string_view kHomeFolderFlag = u"--home-folder";

struct LaunchArguments {
    bool homeFolder = false;
    bool help = false;     // --help (or -h): the usage on standard output, no window
    bool version = false;  // --version
    // --lang ja|en (or --lang=ja): the window's language, over the setting
    // and the system's.
    std::optional<Language> language;
    // The value given to --lang when it names no language ("" when it is
    // missing): a usage error like an unknown option.
    std::optional<std::u16string> badLanguage;
    std::vector<std::u16string> files;
    // The first argument that looks like an option and is none of the
    // viewer's: a usage error (a mistyped option must not be opened as a
    // file). Empty when there is none.
    std::u16string unknownOption;
};

// `args` without the program name. Until "--" an argument starting with '-'
// is an option (the flag, --help, --version, --lang and its value; anything
// else is unknown);
// after "--" every argument names a file.
LaunchArguments parseLaunchArguments(const std::vector<std::u16string>& args);

}  // namespace vx31
