#include "app/CNIRS_VX31App.h"

#include <unistd.h>

#include <QDir>
#include <QFontDatabase>
#include <climits>
#include <filesystem>

#include "app/CNIRS_VX31Dlg.h"
#include "app/LaunchArguments.h"
#include "app/ViewerPlatform.h"
#include "platform/Text.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtTranslations.h"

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
    installQtJapanese(*this);
}

int CNIRS_VX31App::InitInstance() {
    // The arguments keep their bytes (a file name need not be UTF-8); the
    // surrogate escapes of pathFromNative take them through UTF-16 intact.
    std::vector<std::u16string> given;
    for (const std::string& a : rawArguments_) given.push_back(pathFromNative(a));
    const LaunchArguments launch = parseLaunchArguments(given);
    // Files named on the command line ("open with" of a file manager) are
    // made absolute against the folder the viewer was started in, before
    // the working directory may change.
    std::string cwd(PATH_MAX + 1, '\0');
    if (!::getcwd(cwd.data(), cwd.size())) cwd.clear();
    cwd.resize(std::char_traits<char>::length(cwd.c_str()));
    std::vector<std::string> files;
    for (const std::u16string& f : launch.files) files.push_back(pathToNative(f));
    const std::vector<std::u16string> paths = commandLinePaths(files, cwd);
    if (launch.homeFolder && !QDir::setCurrent(QDir::homePath()))
        qWarning("cannot change to the home folder %s", qPrintable(QDir::homePath()));

    QtServices services;
    // The composition root: the services and the platform objects are
    // built here, once, and handed to the window.
    CNIRS_VX31Dlg dlg(services, makeSystemPlatform());
    services.setParent(&dlg);
    if (!dlg.OnInitDialog()) return 1;
    // The files are listed as one choice of the open dialog, and the first
    // is shown: what "Open" from a file manager asks for.
    if (!paths.empty()) dlg.openLaunchFiles(paths);
    dlg.exec();
    return 0;
}

}  // namespace vx31
