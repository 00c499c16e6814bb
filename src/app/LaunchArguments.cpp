#include "app/LaunchArguments.h"

namespace vx31 {

LaunchArguments parseLaunchArguments(const std::vector<std::u16string>& args) {
    LaunchArguments result;
    auto it = args.begin();
    if (it != args.end() && *it == kHomeFolderFlag) {
        result.homeFolder = true;
        ++it;
    }
    result.files.assign(it, args.end());
    return result;
}

}  // namespace vx31
