#include "app/CNIRS_VX31App.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include "app/CNIRS_VX31Dlg.h"
#include "app/LaunchArguments.h"
#include "app/ViewerPlatform.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtTranslations.h"

namespace vx31 {

CNIRS_VX31App::CNIRS_VX31App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("nirs-vx31"));
    registerFontSubstitutions();
    installQtJapanese(*this);
}

int CNIRS_VX31App::InitInstance() {
    QStringList args = arguments();
    if (!args.isEmpty()) args.removeFirst();
    std::vector<std::u16string> given;
    for (const QString& a : args) given.push_back(fromQString(a));
    LaunchArguments launch = parseLaunchArguments(given);
    // Files named on the command line ("open with" of a file manager) are
    // made absolute against the folder the viewer was started in, before
    // the working directory may change.
    for (std::u16string& f : launch.files) f = fromQString(QFileInfo(toQString(f)).absoluteFilePath());
    if (launch.homeFolder && !QDir::setCurrent(QDir::homePath()))
        qWarning("cannot change to the home folder %s", qPrintable(QDir::homePath()));

    QtServices services;
    // The composition root: the services and the platform objects are
    // built here, once, and handed to the window.
    CNIRS_VX31Dlg dlg(services, makeSystemPlatform());
    services.setParent(&dlg);
    if (!dlg.OnInitDialog()) return 1;
    // The files are listed as one choice of the open dialog.
    if (!launch.files.empty()) dlg.openFiles(launch.files);
    dlg.exec();
    return 0;
}

}  // namespace vx31
