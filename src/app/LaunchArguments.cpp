#include "app/LaunchArguments.h"

namespace vx31 {

LaunchArguments parseLaunchArguments(const std::vector<std::u16string>& args) {
    LaunchArguments result;
    bool options = true;
    for (const std::u16string& a : args) {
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
        } else if (result.unknownOption.empty()) {
            result.unknownOption = a;
        }
    }
    return result;
}

}  // namespace vx31
