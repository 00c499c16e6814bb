#pragma once
// The viewer's command line: the measurement files to list and whether to
// work in the home folder. The desktop menu entry passes kHomeFolderFlag
// because a menu start has no meaningful current folder and the archive
// (NIRS_VX31/Data) is built below the working directory; started from a
// terminal without the flag, the viewer works where it was started.

#include <string>
#include <string_view>
#include <vector>

namespace vx31 {

inline constexpr std::u16string_view kHomeFolderFlag = u"--home-folder";

struct LaunchArguments {
    bool homeFolder = false;
    std::vector<std::u16string> files;
};

// `args` without the program name. The flag counts only as the first
// argument, so that a file of that name can still be opened after it.
LaunchArguments parseLaunchArguments(const std::vector<std::u16string>& args);

}  // namespace vx31
