#include "app/CNIRS_VX31App.h"

#include <QFileInfo>
#include <QFontDatabase>

#include "app/CNIRS_VX31Dlg.h"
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
    QtServices services;
    CNIRS_VX31Dlg dlg(services);
    services.setParent(&dlg);
    if (!dlg.OnInitDialog()) return 1;
    // Files named on the command line ("open with" of a file manager) are
    // listed as one choice of the open dialog.
    QStringList args = arguments();
    if (!args.isEmpty()) args.removeFirst();
    std::vector<std::u16string> paths;
    for (const QString& a : args) paths.push_back(fromQString(QFileInfo(a).absoluteFilePath()));
    if (!paths.empty()) dlg.openFiles(paths);
    dlg.exec();
    return 0;
}

}  // namespace vx31
