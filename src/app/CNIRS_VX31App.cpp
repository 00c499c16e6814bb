#include "app/CNIRS_VX31App.h"

#include <unistd.h>

#include <QFontDatabase>
#include <climits>
#include <filesystem>

#include "app/CNIRS_VX31Dlg.h"
#include "platform/qt/QtServices.h"
#include "platform/Text.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {

std::vector<std::u16string> commandLinePaths(const std::vector<std::string>& arguments,
                                             const std::string& workingDirectory) {
    std::vector<std::u16string> paths;
    for (const std::string& a : arguments) {
        if (a.empty()) continue;
        std::filesystem::path p(a);
        if (p.is_relative()) p = std::filesystem::path(workingDirectory) / p;
        paths.push_back(pathFromNative(p.lexically_normal().native()));
    }
    return paths;
}

CNIRS_VX31App::CNIRS_VX31App(int& argc, char** argv) : QApplication(argc, argv) {
    // QApplication has taken its own options out of argv by now.
    for (int k = 1; k < argc; ++k) rawArguments_.emplace_back(argv[k]);
    setApplicationName(QStringLiteral("nirs-vx31"));
    registerFontSubstitutions();
}

int CNIRS_VX31App::InitInstance() {
    QtServices services;
    CNIRS_VX31Dlg dlg(services);
    services.setParent(&dlg);
    if (!dlg.OnInitDialog()) return 1;
    // Files named on the command line ("open with" of a file manager) are
    // listed as one choice of the open dialog.
    std::string cwd(PATH_MAX + 1, '\0');
    if (!::getcwd(cwd.data(), cwd.size())) cwd.clear();
    cwd.resize(std::char_traits<char>::length(cwd.c_str()));
    const std::vector<std::u16string> paths = commandLinePaths(rawArguments_, cwd);
    if (!paths.empty()) dlg.openFiles(paths);
    dlg.exec();
    return 0;
}

}  // namespace vx31
